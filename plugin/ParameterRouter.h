#pragma once

#include "dsp/framework/ModuleModel.h"
#include "plugin/ParameterTable.h"

#include <array>
#include <functional>

// The modules a host parameter can reach.
struct ModuleSet
{
    ModuleModel* gate = nullptr;
    std::array<ModuleModel*, 3> amplifiers{};
    ModuleModel* cabinet = nullptr;
    ModuleModel* impulseLoader = nullptr;
    ModuleModel* outputFilter = nullptr;
    ModuleModel* limiter = nullptr;

    /** The one module of a destination; nullptr for the processor and the amplifiers. */
    ModuleModel* single (Destination destination) const noexcept;
};

// Delivers host parameter values to the modules that own them, as the parameter table says.
class ParameterRouter
{
public:
    explicit ParameterRouter (ModuleSet modulesIn)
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

    /** Gives one module every value it takes, in the order of its parameter numbers:
        host values through hostValue (by host index), constants for the rest. */
    void feedModule (Destination destination, ModuleModel& module,
                     const std::function<float (int)>& hostValue) const;

    const ModuleSet& getModules() const noexcept { return modules; }

private:
    ModuleSet modules;
};
