#include "dsp/modules/NewAmpLimiter.h"

namespace
{
constexpr ModuleParameterSpec parameterSpecs[] = {
    { "onBypass", 0.0f },
};
}

NewAmpLimiter::NewAmpLimiter()
    : PassThroughModule ("New Amp Limiter", ModuleParameterTable (parameterSpecs))
{
}
