// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Analog networks that recur in the stages of all three amplifier models. Each writes the
// coefficients of H(s) = num(s) / den(s), ascending powers of s, into caller arrays.
namespace stagenet
{
/** Components of the three-knob tone stack: capacitors C1..C3, the slope resistor R4, the
    treble pot's upper and lower parts, the bass pot and the mid pot (ohms, farads). */
struct ToneStackParts
{
    double C1, C2, C3, R4;
    double RtU, RtL, Rl, Rm;
};

/** The tone stack, third order (4 values each). trebleSum stands wherever the whole treble
    track RtL + RtU appears; one model wires the track so that it is constant. */
void TS (const ToneStackParts& p, double trebleSum, double* den, double* num) noexcept;

/** The tone stack with the treble track as the sum of its two parts. */
inline void TS (const ToneStackParts& p, double* den, double* num) noexcept
{
    TS (p, p.RtL + p.RtU, den, num);
}

/** Cathode network of a tube input, first order: g R (1 + s Ck Rk) / (R + Rk + s Ck Rk R).
    Gain g R / (R + Rk) at DC and g at high frequencies. */
inline void CK (double R, double Rk, double Ck, double g, double* den, double* num) noexcept
{
    num[0] = g * R;
    num[1] = g * Ck * Rk * R;
    den[0] = R + Rk;
    den[1] = Ck * Rk * R;
}

/** Level factor of a master control above half way: 1 up to 0.5, then start - slope x
    master (the raw knob value), continuous at 0.5. */
inline double masterLevel (float master, double start, double slope) noexcept
{
    return master < 0.5f ? 1.0 : start - slope * (double) master;
}
} // namespace stagenet
