// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace juce
{
class AudioDeviceManager;
}

namespace Torvel
{
/** What a settings panel is made for: the device manager it drives, how many input and output
    channels the application can use, and whether channels are offered two by two. */
struct AudioDeviceSetupDetails
{
    juce::AudioDeviceManager* manager = nullptr;
    int minNumInputChannels = 0, maxNumInputChannels = 0;
    int minNumOutputChannels = 0, maxNumOutputChannels = 0;
    bool useStereoPairs = false;
};
} // namespace Torvel
