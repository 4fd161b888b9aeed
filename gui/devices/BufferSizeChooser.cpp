// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/devices/BufferSizeChooser.h"

namespace Torvel
{
namespace
{
    // A device that does not know its rate yet is timed as if it ran at this one.
    constexpr double fallbackRate = 48000.0;
} // namespace

BufferSizeChooser::BufferSizeChooser()
    : CaptionedComboBox (TRANS ("Audio buffer size"))
{
}

void BufferSizeChooser::listSizesOf (juce::AudioIODevice& device)
{
    clear();

    const double deviceRate = device.getCurrentSampleRate();
    const double rate = deviceRate != 0.0 ? deviceRate : fallbackRate;

    for (const int samples : device.getAvailableBufferSizes())
    {
        const juce::String milliseconds (1000.0 * samples / rate, 1);
        addItem (juce::String (samples) + " samples (" + milliseconds + " ms)", samples);
    }

    setSelectedId (device.getCurrentBufferSizeSamples(), juce::dontSendNotification);
}
} // namespace Torvel
