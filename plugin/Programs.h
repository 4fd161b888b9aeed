// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/common/SharedValue.h"
#include "plugin/ParameterIndex.h"

#include <juce_core/juce_core.h>

#include <array>

constexpr int numTextParameters = 1;
constexpr int numPrograms = 12;
constexpr int numChannels = 2; // A and B

// One channel of a program: every host value as last given to the listener (any thread
// stores them), and the texts (message thread).
struct ChannelSlot
{
    std::array<SharedValue<float>, numHostParameters> value{};
    std::array<juce::String, numTextParameters> text{};
};

// One of the twelve host programs: channels A and B, one of them active.
struct ProgramRecord
{
    static int channelIndex (int value) noexcept { return value == 1 ? 1 : 0; }

    int getActiveChannel() const noexcept { return channelIndex (activeChannel.get()); }
    ChannelSlot& active() noexcept { return channel[(size_t) getActiveChannel()]; }
    const ChannelSlot& active() const noexcept { return channel[(size_t) getActiveChannel()]; }

    SharedValue<int> activeChannel{ 0 };
    std::array<juce::String, numChannels> presetPath{};
    std::array<ChannelSlot, numChannels> channel{};
};
