// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/framework/ModuleParameterTable.h"

// The output filter's parameters by module parameter number, with the module's own names.
namespace outputFilterParameters
{
enum Index : int
{
    bypass,
    highpass,
    lowpass,
    count
};

inline constexpr ModuleParameterSpec specs[count] = {
    { "Bypass", 1.0f },
    { "HpFrequency", 0.0f },
    { "LpFrequency", 1.0f },
};
static_assert (everyParameterNamed (specs));
} // namespace outputFilterParameters
