// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/devices/SampleRateChooser.h"

namespace Torvel
{
namespace
{
    juce::String hertzText (int rate)
    {
        return juce::String (rate) + " Hz";
    }
} // namespace

SampleRateChooser::SampleRateChooser()
    : CaptionedComboBox (TRANS ("Sample rate"))
{
}

void SampleRateChooser::listRatesOf (juce::AudioIODevice& device)
{
    clear();

    for (const double rate : device.getAvailableSampleRates())
    {
        // Each rate is rounded to whole hertz for both the text and the id, so 44100.0 becomes the
        // item 44100 Hz with id 44100.
        const int wholeRate = juce::roundToInt (rate);
        addItem (hertzText (wholeRate), wholeRate);
    }

    // Setting text that matches an item selects that item; a current rate that matches none is
    // shown as text only, with no item selected.
    setText (hertzText (juce::roundToInt (device.getCurrentSampleRate())), juce::dontSendNotification);
}
} // namespace Torvel
