// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "resources/TubeTableLayout.h"

#include <cmath>

// Effective rate of a tube reader or transformer (host rate x oversampling factor) and the
// per-rate table it selects.
namespace tablerates
{
/** Host rate x 2^k, with the factor capped above 68100 and 136200 Hz as the oversampling
    limits do (in single precision, as the chains compute it). */
inline float effectiveRate (float hostRate, int factorIndex) noexcept
{
    int m = (int) std::pow (2.0f, (float) factorIndex);
    if (hostRate > 68100.0f)
        m = m < 4 ? m : 4;
    if (hostRate > 136200.0f)
        m = m < 2 ? m : 2;
    return (float) m * hostRate;
}

/** Rate index 0..7 by the integer part of rate / 1000 (44, 48, 88, 96, 176, 192, 352,
    384), or -1 for any other rate. */
inline int rateIndexFor (float rate) noexcept
{
    if (!(rate > 0.0f) || !(rate < 1.0e9f))
        return -1;
    switch ((int) (rate / 1000.0f))
    {
        case 44:
            return 0;
        case 48:
            return 1;
        case 88:
            return 2;
        case 96:
            return 3;
        case 176:
            return 4;
        case 192:
            return 5;
        case 352:
            return 6;
        case 384:
            return 7;
        default:
            return -1;
    }
}

/** Position of a rate between two listed rates, linear in 1/rate: the result at rate
    is (1 - t) x value[lo] + t x value[hi]. Beyond the listed range the outermost octave
    is extended. Rates are clamped to minRate..maxRate. */
struct Interpolation
{
    int lo, hi;
    double t;
};

constexpr double minInterpolatedRate = 11025.0;
constexpr double maxInterpolatedRate = 768000.0;

inline Interpolation interpolationFor (double rate) noexcept
{
    using tubetables::numRates;
    using tubetables::tableRates;
    if (!(rate >= minInterpolatedRate))
        rate = minInterpolatedRate;
    if (rate > maxInterpolatedRate)
        rate = maxInterpolatedRate;

    int lo = 0, hi = 2; // below 44.1 kHz: the 44.1 to 88.2 kHz line
    if (rate > tableRates[numRates - 1])
    {
        lo = numRates - 1;
        hi = numRates - 3; // above 384 kHz: the 192 to 384 kHz line
    }
    else if (rate >= tableRates[0])
    {
        lo = 0;
        while (lo < numRates - 2 && rate > tableRates[lo + 1])
            ++lo;
        hi = lo + 1;
    }
    const double h = 1.0 / rate, hLo = 1.0 / tableRates[lo], hHi = 1.0 / tableRates[hi];
    return { lo, hi, (h - hLo) / (hHi - hLo) };
}
} // namespace tablerates
