// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/devices/CaptionedComboBox.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace Torvel
{
/** The input or output devices of one device type, and a "none" entry. */
class AudioDeviceChooser : public CaptionedComboBox
{
public:
    AudioDeviceChooser (juce::AudioIODeviceType& type, bool listsInputs, const juce::String& captionText);

    /** Lists the type's devices again, with nothing chosen. */
    void listDevices();

    /** Shows which of the listed devices is open; false when it is none of them. */
    bool showOpenDevice (juce::AudioIODevice* openDevice);

    /** The chosen device's name; empty for "none". */
    juce::String getChosenDeviceName() const;

    /** The entry standing for no device. */
    static juce::String noDeviceText();

private:
    static constexpr int noDeviceId = -1;

    juce::AudioIODeviceType& deviceType;
    const bool inputs;
};
} // namespace Torvel
