#include "dsp/modules/OutputFilter.h"

namespace
{
constexpr ModuleParameterSpec parameterSpecs[] = {
    { "Bypass", 1.0f },
    { "HpFrequency", 0.0f },
    { "LpFrequency", 1.0f },
};
}

OutputFilter::OutputFilter()
    : PassThroughModule ("Output Filter", ModuleParameterTable (parameterSpecs))
{
}
