// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/devices/AudioDeviceSetupDetails.h"
#include "gui/devices/TickListBox.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace Torvel
{
/** The input or the output channels of the open device, one tick box a channel (or a pair of
    channels), switching them in the device manager within the panel's channel limits. */
class AudioChannelList : public TickListBox
{
public:
    enum class Direction
    {
        input,
        output
    };

    AudioChannelList (const AudioDeviceSetupDetails& details, Direction direction);

    /** Reads the channel names of the open device again. */
    void refresh();

    /** Room for the rows, at least two, at most what fits in maxHeight, and the outline. */
    int getBestHeight (int maxHeight);

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;

private:
    void toggleRow (int row) override;
    juce::BigInteger& channelsIn (juce::AudioDeviceManager::AudioDeviceSetup&) const;

    const AudioDeviceSetupDetails details;
    const Direction direction;
    juce::StringArray rowNames;
};
} // namespace Torvel
