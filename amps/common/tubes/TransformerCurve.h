// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "resources/TubeTableLayout.h"

#include <cmath>

// The output transformer's core curve per rate. Header-only plain C++: the generator writes
// the eight listed rates' curves with it, and the core builds the curve for any other rate
// with the same code.
//
// Physics: the primary, driven through a source resistance R, sees the magnetising
// inductance of a core whose flux saturates as phi = phiSat tanh (Lm i / phiSat). In flux
// units w = state + (inputWeight / stateWeight) T x the step of one sample is, by the
// backward Euler rule,
//
//     phi + (R / Lm) T phiSat atanh (phi / phiSat) = w,
//
// whose solution phi = G (w) is the curve. Small signals see phi = w / (1 + wc T), a pole
// at 1 / (1 + wc T) with wc = R / Lm, so the low cut-off is the same at every rate; the
// secondary voltage 0.13 d(phi)/dt makes the passband gain 1.
namespace transformer
{
constexpr int tableSize = tubetables::transformerTablePoints;

// Per-sample weights of the transformer step (multiplied by the effective rate where
// marked): u = state x stateWeight x rate + x x 2 inputWeight; the table maps u to the
// new state; output = outputGain x turns x rate x (new state - state).
constexpr double stateWeightPerRate = 2.004166666666667;
constexpr double inputWeight = 3.3333333333333335;
constexpr double turnsPerRate = 0.13;
constexpr double outputGain = 2.31739506256;

// Input range of each listed rate's table: u from -scale to +scale.
constexpr double listedScales[tubetables::numRates] = { 132863.0, 144392.0, 263207.0,  286256.0,
                                                        523816.0, 569909.0, 1045000.0, 1137182.0 };

// Saturation flux (in the state's units) and the low cut-off wc / 2 pi. The cut-off
// balances the passband gain about 1 between 44.1 and 384 kHz (+-0.015 dB).
constexpr double saturationFlux = 1.31;
constexpr double lowCutoffHz = 26.7;
constexpr double twoPi = 6.283185307179586;

/** Input scale for any effective rate: the listed scales' ratio to the rate, interpolated
    in 1 / rate between the neighbouring listed rates (held beyond them). */
inline double scaleForRate (double rate) noexcept
{
    using tubetables::numRates;
    using tubetables::tableRates;
    if (!(rate > tableRates[0]))
        return listedScales[0] / tableRates[0] * rate;
    if (rate >= tableRates[numRates - 1])
        return listedScales[numRates - 1] / tableRates[numRates - 1] * rate;
    int lo = 0;
    while (rate > tableRates[lo + 1])
        ++lo;
    const double t = (1.0 / rate - 1.0 / tableRates[lo]) / (1.0 / tableRates[lo + 1] - 1.0 / tableRates[lo]);
    const double ratio =
        (1.0 - t) * listedScales[lo] / tableRates[lo] + t * listedScales[lo + 1] / tableRates[lo + 1];
    return ratio * rate;
}

/** The flux after one sample for flux-unit drive w (odd in w). */
inline double stepFlux (double w, double rate) noexcept
{
    const double loss = twoPi * lowCutoffHz / rate * saturationFlux;
    const double target = std::abs (w);
    // Solve phiSat tanh (y) + loss y = |w| for y = atanh (phi / phiSat) >= 0 by bisection:
    // the left side is increasing and reaches |w| before y = |w| / loss.
    double lo = 0.0, hi = target / loss;
    constexpr int iterations = 80;
    for (int i = 0; i < iterations; ++i)
    {
        const double mid = 0.5 * (lo + hi);
        if (saturationFlux * std::tanh (mid) + loss * mid < target)
            lo = mid;
        else
            hi = mid;
    }
    const double phi = saturationFlux * std::tanh (0.5 * (lo + hi));
    return w < 0.0 ? -phi : phi;
}

/** Writes the tableSize-point curve of the given rate and input scale into out. */
inline void buildCurve (double rate, double scale, double* out) noexcept
{
    const double toFlux = 1.0 / (stateWeightPerRate * rate);
    const int half = tableSize / 2;
    for (int i = half; i < tableSize; ++i)
    {
        // u runs from -scale to +scale over the table; the curve is exactly odd.
        const double u = (2.0 * (double) i / (double) (tableSize - 1) - 1.0) * scale;
        out[i] = stepFlux (u * toFlux, rate);
        out[tableSize - 1 - i] = -out[i];
    }
}
} // namespace transformer
