// SPDX-License-Identifier: GPL-3.0-or-later
#include "amps/common/StageNetworks.h"

namespace stagenet
{
// Fills both cubic polynomials from the parts. S stands wherever the whole treble track appears,
// so p.RtL itself is never read here.
void TS (const ToneStackParts& p, double S, double* den, double* num) noexcept
{
    const double C1 = p.C1, C2 = p.C2, C3 = p.C3, R4 = p.R4;
    const double RtU = p.RtU, Rl = p.Rl, Rm = p.Rm;

    const double C12 = C1 + C2, C123 = C1 + C2 + C3, C23 = C2 + C3;
    const double pairs = C1 * C2 + C1 * C3 + C2 * C3;
    const double C1C2C3 = C1 * C2 * C3;

    // Terms shared by numerator and denominator.
    const double lowMid = C3 * C12 * Rl * Rm;
    const double lowTreble = C1 * C2 * Rl * S;
    const double midTreble = C1 * C23 * Rm * S;

    // num[0] is zero, so H(0) = 0: the stack passes no DC, and its response rises from zero at the
    // lowest frequencies.
    num[0] = 0.0;
    num[1] = C1 * RtU + C12 * Rl + C123 * Rm;
    num[2] = C1 * C23 * R4 * (Rl + Rm + RtU) + lowMid + lowTreble + midTreble;
    num[3] = C1C2C3 * R4 * Rl * (Rm + RtU) + C1C2C3 * Rl * Rm * S;

    den[0] = 1.0;
    den[1] = C23 * R4 + C12 * Rl + C123 * Rm + C1 * S;
    den[2] = pairs * R4 * Rl + C1 * C23 * R4 * (Rm + S) + lowMid + lowTreble + midTreble;
    den[3] = C1C2C3 * R4 * Rl * (Rm + S) + C1C2C3 * Rl * Rm * S;
}
} // namespace stagenet
