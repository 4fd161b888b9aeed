// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/devices/CaptionedComboBox.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace Torvel
{
/** The device types a device manager knows, in its order. */
class AudioDeviceTypeChooser : public CaptionedComboBox
{
public:
    explicit AudioDeviceTypeChooser (juce::AudioDeviceManager& manager);

    /** The chosen type, or nullptr when none is. */
    juce::AudioIODeviceType* getChosenType() const;

private:
    juce::AudioDeviceManager& manager;
};
} // namespace Torvel
