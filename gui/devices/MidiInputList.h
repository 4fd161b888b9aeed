// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/devices/TickListBox.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace Torvel
{
/** The MIDI inputs present, one tick box each, enabling or disabling them in the device
    manager. */
class MidiInputList : public TickListBox
{
public:
    explicit MidiInputList (juce::AudioDeviceManager& manager);

    /** Lists the inputs present now and repaints. */
    void refresh();

    /** At least two rows, otherwise the rows up to the preferred height, with the outline. */
    int getBestHeight (int preferredHeight);

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;

private:
    void toggleRow (int row) override;

    juce::AudioDeviceManager& manager;
    juce::Array<juce::MidiDeviceInfo> inputs;
};
} // namespace Torvel
