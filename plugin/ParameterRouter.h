// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/framework/ModuleModel.h"
#include "plugin/ParameterTable.h"

#include <array>

// The eight modules of the chain, in chain order: the one list, with named places.
enum class ModuleSlot : int
{
    gate,
    ampA,
    ampB,
    ampC,
    cabinet,
    impulseLoader,
    outputFilter,
    limiter
};
constexpr int numModules = 8;
constexpr int numAmplifiers = 3;
using ModuleList = std::array<ModuleModel*, numModules>;

/** The place of amplifier model type (0 "A", 1 "B", 2 "C"). */
constexpr ModuleSlot amplifierSlot (int type) noexcept
{
    return (ModuleSlot) ((int) ModuleSlot::ampA + type);
}

/** What a module's parameters are called in the parameter table. */
constexpr Destination destinationOf (ModuleSlot slot) noexcept
{
    switch (slot)
    {
        case ModuleSlot::gate:
            return Destination::Gate;
        case ModuleSlot::ampA:
        case ModuleSlot::ampB:
        case ModuleSlot::ampC:
            return Destination::Amplifiers;
        case ModuleSlot::cabinet:
            return Destination::Cabinet;
        case ModuleSlot::impulseLoader:
            return Destination::ImpulseLoader;
        case ModuleSlot::outputFilter:
            return Destination::OutputFilter;
        case ModuleSlot::limiter:
            return Destination::Limiter;
    }
    return Destination::Processor;
}

/** The one module of a destination (the amplifiers have three, the processor none). */
constexpr ModuleSlot slotOf (Destination destination) noexcept
{
    switch (destination)
    {
        case Destination::Gate:
            return ModuleSlot::gate;
        case Destination::Cabinet:
            return ModuleSlot::cabinet;
        case Destination::ImpulseLoader:
            return ModuleSlot::impulseLoader;
        case Destination::OutputFilter:
            return ModuleSlot::outputFilter;
        case Destination::Limiter:
            return ModuleSlot::limiter;
        case Destination::Amplifiers:
        case Destination::Processor:
            break;
    }
    return ModuleSlot::gate; // not reached for single-module destinations
}

// Delivers host parameter values to the modules that own them, as the parameter table says.
class ParameterRouter
{
public:
    explicit ParameterRouter (ModuleList modulesIn)
        : modules (modulesIn)
    {
    }

    /** The value a module receives for a host value: the microphone axes fold around the
        centre, everything else passes unchanged. */
    static float moduleValue (const HostParameterSpec& spec, float hostValue) noexcept;

    /** setParameter on every destination of hostIndex (all three amplifiers for theirs). */
    void sendValue (int hostIndex, float hostValue) const;

    /** parameterChanged on the destination of hostIndex; for the amplifiers only on the
        models whose bit is set in ampMask (bit i: model i). Returns the editor flags the
        change raises. */
    unsigned sendChanged (int hostIndex, unsigned ampMask) const;

    /** Gives one module every value it takes, in the order of its parameter numbers: host
        values through hostValue (float (int hostIndex)), constants for the rest. */
    template <typename HostValue>
    void feedModule (Destination destination, ModuleModel& module, HostValue&& hostValue) const
    {
        for (int number = 0; number < moduleParameterCount (destination); ++number)
        {
            const auto& feed = moduleFeed (destination, number);
            module.setParameter (number, feed.hostIndex >= 0 ? moduleValue (
                                             hostParameterSpec (feed.hostIndex), hostValue (feed.hostIndex))
                                                             : feed.constant);
        }
    }

    ModuleModel& module (ModuleSlot slot) const noexcept { return *modules[(size_t) slot]; }

private:
    ModuleList modules;
};
