// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/framework/ModuleParameterTable.h"

// The impulse loader's one number parameter (its path is a text parameter), with the
// module's own name.
namespace impulseLoaderParameters
{
enum Index : int
{
    autoResample,
    count
};

inline constexpr ModuleParameterSpec specs[count] = {
    { "autoResampleOn", 0.0f },
};
static_assert (everyParameterNamed (specs));
} // namespace impulseLoaderParameters
