// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/common/FusedArithmetic.h"

// Runs the filters in the fused (where the CPU has them) or the plain arithmetic for as long
// as it lives; the product's setting, fused allowed, comes back after.
struct FusedArithmeticScope
{
    explicit FusedArithmeticScope (bool fused) { fusedarithmetic::setAllowed (fused); }
    ~FusedArithmeticScope() { fusedarithmetic::setAllowed (true); }
    FusedArithmeticScope (const FusedArithmeticScope&) = delete;
    FusedArithmeticScope& operator= (const FusedArithmeticScope&) = delete;
};
