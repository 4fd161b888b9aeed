#include "plugin/ParameterRouter.h"

#include <cmath>

ModuleModel* ModuleSet::single (Destination destination) const noexcept
{
    switch (destination)
    {
        case Destination::Gate:
            return gate;
        case Destination::Cabinet:
            return cabinet;
        case Destination::ImpulseLoader:
            return impulseLoader;
        case Destination::OutputFilter:
            return outputFilter;
        case Destination::Limiter:
            return limiter;
        case Destination::Processor:
        case Destination::Amplifiers:
            break;
    }
    return nullptr;
}

float ParameterRouter::moduleValue (const HostParameterSpec& spec, float hostValue) noexcept
{
    return spec.foldsAxis ? std::abs (2.0f * hostValue - 1.0f) : hostValue;
}

void ParameterRouter::sendValue (int hostIndex, float hostValue) const
{
    if (hostIndex < 0 || hostIndex >= numHostParameters)
        return;
    const auto& spec = hostParameterSpec (hostIndex);
    const float v = moduleValue (spec, hostValue);

    if (spec.destination == Destination::Amplifiers)
    {
        for (auto* amp : modules.amplifiers)
            if (amp != nullptr)
                amp->setParameter (spec.moduleIndex, v);
    }
    else if (auto* module = modules.single (spec.destination))
    {
        module->setParameter (spec.moduleIndex, v);
    }
}

unsigned ParameterRouter::sendChanged (int hostIndex, unsigned ampMask) const
{
    if (hostIndex < 0 || hostIndex >= numHostParameters)
        return routeFlagNone;
    const auto& spec = hostParameterSpec (hostIndex);

    if (spec.destination == Destination::Amplifiers)
    {
        for (size_t i = 0; i < modules.amplifiers.size(); ++i)
            if ((ampMask & (1u << i)) != 0 && modules.amplifiers[i] != nullptr)
                modules.amplifiers[i]->parameterChanged (spec.moduleIndex);
    }
    else if (auto* module = modules.single (spec.destination))
    {
        module->parameterChanged (spec.moduleIndex);
    }
    return spec.routeFlags;
}

void ParameterRouter::feedModule (Destination destination, ModuleModel& module,
                                  const std::function<float (int)>& hostValue) const
{
    // Module parameter numbers stay below this in every module.
    constexpr int maxModuleParameters = 32;
    for (int number = 0; number < maxModuleParameters; ++number)
    {
        bool sent = false;
        for (int i = 0; i < numHostParameters && !sent; ++i)
        {
            const auto& spec = hostParameterSpec (i);
            if (spec.destination == destination && spec.moduleIndex == number)
            {
                module.setParameter (number, moduleValue (spec, hostValue (i)));
                sent = true;
            }
        }
        for (const auto& constant : moduleConstants)
        {
            if (!sent && constant.destination == destination && constant.moduleIndex == number)
            {
                module.setParameter (number, constant.value);
                sent = true;
            }
        }
    }
}
