// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/ParameterRouter.h"

#include <cmath>

float ParameterRouter::moduleValue (const HostParameterSpec& spec, float hostValue) noexcept
{
    // For example, 0.5 gives 0, 0 and 1 give 1, and 0.89684 gives 0.79368.
    return spec.foldsAxis ? std::abs (2.0f * hostValue - 1.0f) : hostValue;
}

void ParameterRouter::sendValue (int hostIndex, float hostValue) const
{
    // Out-of-range indices send nothing.
    if (hostIndex < 0 || hostIndex >= numHostParameters)
        return;
    const auto& spec = hostParameterSpec (hostIndex);
    const float v = moduleValue (spec, hostValue);

    if (spec.destination == Destination::Amplifiers)
    {
        // All three models get the value, whichever one is sounding.
        for (int type = 0; type < numAmplifiers; ++type)
            module (amplifierSlot (type)).setParameter (spec.moduleParameter, v);
    }
    else if (spec.destination != Destination::Processor)
    {
        module (slotOf (spec.destination)).setParameter (spec.moduleParameter, v);
    }
}

unsigned ParameterRouter::sendChanged (int hostIndex, unsigned ampMask) const
{
    if (hostIndex < 0 || hostIndex >= numHostParameters)
        return routeFlagNone;
    const auto& spec = hostParameterSpec (hostIndex);

    if (spec.destination == Destination::Amplifiers)
    {
        for (int type = 0; type < numAmplifiers; ++type)
            if ((ampMask & (1u << type)) != 0)
                module (amplifierSlot (type)).parameterChanged (spec.moduleParameter);
    }
    else if (spec.destination != Destination::Processor)
    {
        module (slotOf (spec.destination)).parameterChanged (spec.moduleParameter);
    }
    // The flags are returned even for Processor rows and whatever the mask is.
    return spec.routeFlags;
}
