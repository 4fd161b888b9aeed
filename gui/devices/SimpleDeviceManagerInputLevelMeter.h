// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace Torvel
{
/** The input level of a device manager, drawn by the look-and-feel's level meter and polled
    20 times a second while it is on screen. */
class SimpleDeviceManagerInputLevelMeter : public juce::Component, private juce::Timer
{
public:
    explicit SimpleDeviceManagerInputLevelMeter (juce::AudioDeviceManager& manager);
    ~SimpleDeviceManagerInputLevelMeter() override;

    void paint (juce::Graphics&) override;

private:
    void timerCallback() override;

    juce::AudioDeviceManager& source;
    juce::AudioDeviceManager::LevelMeter::Ptr meter;
    float shownLevel = 0.0f;
};
} // namespace Torvel
