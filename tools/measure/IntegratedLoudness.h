// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

// Integrated loudness of a mono signal in LUFS, as broadcast loudness meters measure it: the
// K-weighting (a high shelf of about +4 dB above 1.5 kHz, then a high-pass near 38 Hz), mean
// squares over 400 ms blocks overlapping by 75 %, an absolute gate at -70 LUFS and a relative
// gate 10 LU below the loudness of the blocks that pass it. The filters are designed from
// their analog prototypes for the given rate. Plain C++, shared by the measuring tool and the
// tests.
namespace toneanalysis
{
namespace kweighting
{
    struct Biquad
    {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
        double s1 = 0.0, s2 = 0.0;

        double process (double x) noexcept
        {
            const double y = b0 * x + s1;
            s1 = b1 * x - a1 * y + s2;
            s2 = b2 * x - a2 * y;
            return y;
        }
    };

    /** The high shelf: +4 dB (3.99984 dB) above its 1682 Hz corner. */
    inline Biquad shelf (double rate)
    {
        constexpr double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
        const double k = std::tan (3.141592653589793 * f0 / rate);
        const double vh = std::pow (10.0, gainDb / 20.0), vb = std::pow (vh, 0.4996667741545416);
        const double a0 = 1.0 + k / q + k * k;
        Biquad b;
        b.b0 = (vh + vb * k / q + k * k) / a0;
        b.b1 = 2.0 * (k * k - vh) / a0;
        b.b2 = (vh - vb * k / q + k * k) / a0;
        b.a1 = 2.0 * (k * k - 1.0) / a0;
        b.a2 = (1.0 - k / q + k * k) / a0;
        return b;
    }

    /** The second-order high-pass at 38 Hz. */
    inline Biquad highPass (double rate)
    {
        constexpr double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan (3.141592653589793 * f0 / rate);
        const double a0 = 1.0 + k / q + k * k;
        Biquad b;
        b.b0 = 1.0;
        b.b1 = -2.0;
        b.b2 = 1.0;
        b.a1 = 2.0 * (k * k - 1.0) / a0;
        b.a2 = (1.0 - k / q + k * k) / a0;
        return b;
    }
} // namespace kweighting

/** Integrated loudness (LUFS) of x[0..n) at rate; -300 when nothing passes the gates. */
inline double integratedLoudness (const float* x, int n, double rate)
{
    auto shelf = kweighting::shelf (rate);
    auto highPass = kweighting::highPass (rate);
    std::vector<double> squares ((size_t) std::max (n, 0));
    for (int i = 0; i < n; ++i)
    {
        const double y = highPass.process (shelf.process ((double) x[i]));
        squares[(size_t) i] = y * y;
    }

    const int blockLength = (int) std::lround (0.4 * rate), step = (int) std::lround (0.1 * rate);
    std::vector<double> blocks;
    for (int start = 0; blockLength > 0 && start + blockLength <= n; start += step)
    {
        double sum = 0.0;
        for (int i = start; i < start + blockLength; ++i)
            sum += squares[(size_t) i];
        blocks.push_back (sum / (double) blockLength);
    }

    const auto toLufs = [] (double meanSquare)
    { return meanSquare > 0.0 ? -0.691 + 10.0 * std::log10 (meanSquare) : -300.0; };
    const auto gatedMean = [&] (double thresholdLufs)
    {
        double sum = 0.0;
        int count = 0;
        for (double z : blocks)
            if (toLufs (z) > thresholdLufs)
            {
                sum += z;
                ++count;
            }
        return count > 0 ? sum / (double) count : 0.0;
    };
    const double absolute = gatedMean (-70.0);
    if (absolute <= 0.0)
        return -300.0;
    return toLufs (gatedMean (toLufs (absolute) - 10.0));
}
} // namespace toneanalysis
