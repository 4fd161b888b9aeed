// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/framework/ModuleParameterTable.h"

// The noise gate's parameters by module parameter number, with the module's own names.
namespace gateParameters
{
enum Index : int
{
    bypass,
    dualMono,
    threshold,
    attack,
    decay,
    count
};

inline constexpr ModuleParameterSpec specs[count] = {
    { "Bypass", 1.0f },   { "DualMonoOn", 0.0f }, { "Threshold", 0.0f },
    { "Attack", 0.134f }, { "Decay", 0.367f },
};
static_assert (everyParameterNamed (specs));
} // namespace gateParameters
