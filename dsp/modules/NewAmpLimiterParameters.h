// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/framework/ModuleParameterTable.h"

// The limiter's one parameter, with the module's own name (on when 1, despite its name).
namespace limiterParameters
{
enum Index : int
{
    on,
    count
};

inline constexpr ModuleParameterSpec specs[count] = {
    { "onBypass", 0.0f },
};
static_assert (everyParameterNamed (specs));
} // namespace limiterParameters
