// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <complex>
#include <vector>

// Measurements shared by the filter tests.
namespace testsignal
{
constexpr double pi = 3.141592653589793;

/** Complex amplitude of frequency f in x (single-bin DFT), scaled so a sine of amplitude A
    measures A. */
inline std::complex<double> toneAmplitude (const std::vector<double>& x, double f, double rate)
{
    std::complex<double> sum = 0.0;
    const double w = 2.0 * pi * f / rate;
    for (size_t n = 0; n < x.size(); ++n)
        sum += x[n] * std::polar (1.0, -w * (double) n);
    return sum * (2.0 / (double) x.size());
}

inline double toDecibels (double gain)
{
    return 20.0 * std::log10 (gain);
}

/** Steady-state gain of a per-sample process at frequency f: a unit sine is run for settle
    samples, then measured over length samples. */
template <typename Process>
double sineGain (Process&& process, double f, double rate, int settle, int length)
{
    std::vector<double> out ((size_t) length);
    for (int n = 0; n < settle + length; ++n)
    {
        double x = std::sin (2.0 * pi * f * (double) n / rate);
        process (x);
        if (n >= settle)
            out[(size_t) (n - settle)] = x;
    }
    return std::abs (toneAmplitude (out, f, rate));
}
} // namespace testsignal
