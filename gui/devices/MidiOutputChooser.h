// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/devices/CaptionedComboBox.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace Torvel
{
/** The MIDI outputs present and a "none" entry, showing the device manager's default output. */
class MidiOutputChooser : public CaptionedComboBox
{
public:
    MidiOutputChooser();

    /** Lists the outputs present now and shows the one with this identifier. */
    void listOutputs (const juce::String& defaultIdentifier);

    /** The chosen output's identifier; empty for "none". */
    juce::String getChosenIdentifier() const;

private:
    juce::Array<juce::MidiDeviceInfo> outputs;
};
} // namespace Torvel
