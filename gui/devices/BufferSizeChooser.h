// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/devices/CaptionedComboBox.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace Torvel
{
/** The buffer sizes a device offers, in samples and in milliseconds at its current rate; each
    item's id is its size. */
class BufferSizeChooser : public CaptionedComboBox
{
public:
    BufferSizeChooser();

    /** Lists the device's buffer sizes again and shows its current one. */
    void listSizesOf (juce::AudioIODevice& device);
};
} // namespace Torvel
