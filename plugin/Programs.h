#pragma once

#include "plugin/ParameterTable.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

// A float that any thread may write and read without a data race, and that copies like a
// value (a program is copied as a whole by the editor's channel copy).
class SharedFloat
{
public:
    SharedFloat (float v = 0.0f) noexcept
        : value (v)
    {
    }
    SharedFloat (const SharedFloat& other) noexcept
        : value (other.load())
    {
    }
    SharedFloat& operator= (const SharedFloat& other) noexcept
    {
        store (other.load());
        return *this;
    }
    SharedFloat& operator= (float v) noexcept
    {
        store (v);
        return *this;
    }
    operator float() const noexcept { return load(); }

    float load() const noexcept { return value.load (std::memory_order_relaxed); }
    void store (float v) noexcept { value.store (v, std::memory_order_relaxed); }

private:
    std::atomic<float> value;
};

constexpr int numTextParameters = 1;

// One channel of a program: every host value as last given to the listener, and the texts.
struct ChannelSlot
{
    std::array<SharedFloat, numHostParameters> value{};
    std::array<juce::String, numTextParameters> text{};
};

// One of the twelve host programs: channels A and B, one of them active.
struct ProgramRecord
{
    ProgramRecord() = default;
    ProgramRecord (const ProgramRecord& other)
        : activeChannel (other.activeChannel.load())
        , presetPath (other.presetPath)
        , channel (other.channel)
    {
    }
    ProgramRecord& operator= (const ProgramRecord& other)
    {
        activeChannel.store (other.activeChannel.load());
        presetPath = other.presetPath;
        channel = other.channel;
        return *this;
    }

    ChannelSlot& active() noexcept { return channel[(size_t) (activeChannel.load() == 1 ? 1 : 0)]; }
    const ChannelSlot& active() const noexcept
    {
        return channel[(size_t) (activeChannel.load() == 1 ? 1 : 0)];
    }

    std::atomic<int> activeChannel{ 0 };
    std::array<juce::String, 2> presetPath{};
    std::array<ChannelSlot, 2> channel{};
};

constexpr int numPrograms = 12;
