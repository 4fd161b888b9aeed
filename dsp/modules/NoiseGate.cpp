#include "dsp/modules/NoiseGate.h"

namespace
{
constexpr ModuleParameterSpec parameterSpecs[] = {
    { "Bypass", 1.0f },   { "DualMonoOn", 0.0f }, { "Threshold", 0.0f },
    { "Attack", 0.134f }, { "Decay", 0.367f },
};
}

NoiseGate::NoiseGate()
    : PassThroughModule ("Noise Gate", ModuleParameterTable (parameterSpecs))
{
}
