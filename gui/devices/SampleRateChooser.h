// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/devices/CaptionedComboBox.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace Torvel
{
/** The sample rates a device offers, in whole hertz; each item's id is its rate. */
class SampleRateChooser : public CaptionedComboBox
{
public:
    SampleRateChooser();

    /** Lists the device's rates again and shows its current one. */
    void listRatesOf (juce::AudioIODevice& device);
};
} // namespace Torvel
