// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/irloader/IRResampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;

AntiAliasLowpass6<double> widestFilterAt (float rate)
{
    AntiAliasLowpass6<double> filter;
    filter.setSampleRate (rate);
    filter.setMode (1.0f);
    filter.selectCoefficients();
    return filter;
}

std::vector<double> sine (int length, double hz, double rate)
{
    std::vector<double> x ((size_t) length);
    for (int n = 0; n < length; ++n)
        x[(size_t) n] = std::sin (2.0 * pi * hz * n / rate);
    return x;
}
} // namespace

TEST (IRResampler, OutputLengths)
{
    const struct
    {
        int source, target, length, expected;
    } table[] = {
        { 48000, 96000, 1001, 2002 },
        { 96000, 44100, 1000, 459 }, // floor (1000 x 44100 / 96000) = floor
                                     // (459.375)
        { 44100, 44100, 777, 777 },
        { 0, 48000, 100, 0 },
        { 48000, -1, 100, 0 },
    };
    const std::vector<double> input (1001, 0.25);
    for (const auto& row : table)
    {
        IRResampler resampler (input.data(), row.length, row.source, row.target);
        EXPECT_EQ (resampler.getOutputLength(), row.expected) << row.source << " -> " << row.target;
        if (row.expected > 0)
        {
            EXPECT_NE (resampler.getResampled(), nullptr);
        }
    }
}

TEST (IRResampler, EqualRatesGiveOneFilterPass)
{
    const auto x = sine (3000, 5000.0, 48000.0);
    IRResampler resampler (x.data(), (int) x.size(), 48000, 48000);
    const double* y = resampler.getResampled();

    auto filter = widestFilterAt (48000.0f);
    for (size_t n = 0; n < x.size(); ++n)
        ASSERT_DOUBLE_EQ (y[n], filter.process (x[n])) << n;
}

// Going up, the interpolation comes first: a slow sine at 48 kHz becomes the same sine at
// 96 kHz, then the 20 kHz set at 96 kHz filters it. Peak amplitude is kept.
TEST (IRResampler, UpsamplingInterpolatesThenFilters)
{
    const double hz = 200.0;
    const auto x = sine (4800, hz, 48000.0);
    IRResampler resampler (x.data(), (int) x.size(), 48000, 96000);
    const double* y = resampler.getResampled();

    auto filter = widestFilterAt (96000.0f);
    const auto ideal = sine (9600, hz, 96000.0);
    double peak = 0.0;
    for (size_t j = 0; j < 9590; ++j)
    {
        ASSERT_NEAR (y[j], filter.process (ideal[j]), 1e-6) << j;
        peak = std::max (peak, std::abs (y[j]));
    }
    EXPECT_NEAR (peak, 1.0, 1e-3);
}

TEST (IRResampler, ReadsPastTheEndAsZeros)
{
    // A constant going down: the last outputs interpolate towards the zeros past the end.
    const std::vector<double> x (100, 1.0);
    IRResampler resampler (x.data(), 100, 96000, 48000);
    const double* y = resampler.getResampled();
    ASSERT_EQ (resampler.getOutputLength(), 50);
    EXPECT_NEAR (y[40], 1.0, 1e-3);
    // Output 49 sits on input 98: nodes 98, 99 and two zeros, evaluated at the first node.
    EXPECT_LT (std::abs (y[49] - 1.0), 0.05);
    IRResampler downToNothing (x.data(), 100, 96000, 300);
    EXPECT_EQ (downToNothing.getOutputLength(), 0);
}
