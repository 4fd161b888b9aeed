// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/modules/OutputFilter.h"

#include "support/ModuleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace
{
using moduletest::Settings;

// Steady-state gain of a freshly synchronised filter for a sine of hz, measured over whole
// periods after the high-pass has settled.
double gainAt (double rate, const Settings& settings, double hz)
{
    OutputFilter filter;
    moduletest::prepare (filter, rate, 512, settings);
    // Half a second of settling lets the high-pass, down to 5 Hz, reach steady state before
    // measuring.
    const int settle = (int) (rate / 2);
    // ceil(hz / 2) periods span about half a second, e.g. 500 periods of 1000 Hz, 24000 samples at
    // 48000 Hz, so the RMS covers whole periods.
    const int periods = (int) std::ceil (hz * 0.5);
    const int length = settle + (int) std::lround (periods * rate / hz);
    auto x = moduletest::sine (hz, rate, length, 0.5);
    const auto in = x;
    moduletest::processMono (filter, x, 512);
    return moduletest::rmsGain (in, x, (size_t) settle);
}

// Frequency of the -3 dB point between lo and hi, by bisection on a log scale.
double minus3dBPoint (double rate, const Settings& settings, double lo, double hi, bool rising)
{
    // An amplitude of 1 / sqrt(2) is -3 dB.
    const double target = 1.0 / std::sqrt (2.0);
    // Each step halves the log-width of the range: a factor of 9 between lo and hi shrinks to
    // 9^(1/65536) after 16 steps, each running a fresh filter through gainAt.
    for (int i = 0; i < 16; ++i)
    {
        const double mid = std::sqrt (lo * hi);
        const bool aboveTarget = gainAt (rate, settings, mid) > target;
        // For a high-pass, a gain above target at mid puts the corner below mid, so hi moves down;
        // for a low-pass the same result puts it above mid, so lo moves up.
        if (aboveTarget == rising)
            hi = mid;
        else
            lo = mid;
    }
    return std::sqrt (lo * hi);
}

// Largest first (order 1) or second (order 2) difference: a click shows in both.
double largestStep (const std::vector<float>& x, int order)
{
    double s = 0.0;
    // Starting at 2 gives the second difference two earlier samples; the first difference x[1] -
    // x[0] is left out.
    for (size_t i = 2; i < x.size(); ++i)
    {
        const double d = order == 1 ? x[i] - x[i - 1] : x[i] - 2.0 * x[i - 1] + x[i - 2];
        s = std::max (s, std::abs (d));
    }
    return s;
}
} // namespace

// Cut-offs (81^v - 1) / 80 x 995 + 5 Hz and x 19000 + 1000 Hz, measured from the processed
// signal. The full range holds wherever 20 kHz lies below half the rate; below that the
// low-pass is kept at or below 0.45 x rate.
TEST (OutputFilter, CutoffsAreMinus3dBPointsOfTheProcessedSignal)
{
    struct Case
    {
        double rate;
        int index;
        float value;
        double expectedHz;
    };
    // Worked: v 0.5 gives (81^0.5 - 1) / 80 = 0.1, so 0.1 x 995 + 5 = 104.5 Hz and 0.1 x 19000 +
    // 1000 = 2900 Hz; the capped rows are 0.45 x 40000 = 18000, 0.45 x 32000 = 14400 and 0.45 x
    // 22050 = 9922.5 Hz.
    const Case cases[] = {
        { 48000.0, outputFilterParameters::highpass, 0.0f, 5.0 },
        { 48000.0, outputFilterParameters::highpass, 0.5f, 104.5 },
        { 48000.0, outputFilterParameters::highpass, 1.0f, 1000.0 },
        { 48000.0, outputFilterParameters::lowpass, 0.0f, 1000.0 },
        { 48000.0, outputFilterParameters::lowpass, 0.5f, 2900.0 },
        { 48000.0, outputFilterParameters::lowpass, 1.0f, 20000.0 },
        { 96000.0, outputFilterParameters::lowpass, 1.0f, 20000.0 },
        { 44100.0, outputFilterParameters::highpass, 0.5f, 104.5 },
        { 44100.0, outputFilterParameters::lowpass, 1.0f, 20000.0 },
        { 40000.0, outputFilterParameters::lowpass, 1.0f, 18000.0 }, // capped
        { 32000.0, outputFilterParameters::lowpass, 0.5f, 2900.0 },
        { 32000.0, outputFilterParameters::lowpass, 1.0f, 14400.0 }, // capped
        { 22050.0, outputFilterParameters::lowpass, 1.0f, 9922.5 },  // capped
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, parameter " << c.index << " = " << c.value);
        // Bypass 1 enables filtering; 0 passes blocks unchanged, as the pass-through test shows.
        const Settings settings{ { outputFilterParameters::bypass, 1.0f }, { c.index, c.value } };
        const bool rising = c.index == outputFilterParameters::highpass;
        // The search spans a factor of 3 either side of the expected point, with the top kept
        // below Nyquist, e.g. 23952 Hz rather than 60000 for 20 kHz at 48000 Hz.
        const double hi = std::min (c.expectedHz * 3.0, 0.499 * c.rate);
        const double found = minus3dBPoint (c.rate, settings, c.expectedHz / 3.0, hi, rising);
        EXPECT_NEAR (found / c.expectedHz, 1.0, 0.02) << "found " << found << " Hz";
    }
}

// "LpFrequency" at 1 is a 20 kHz cut-off, -3 dB at 20 kHz, at every rate where that is stable.
TEST (OutputFilter, TwentyKilohertzCutoffWhereverItIsStable)
{
    for (double rate : { 44100.0, 48000.0, 88200.0 })
    {
        // Only the low-pass is set; the high-pass keeps its default 0, i.e. 5 Hz.
        const double gain = gainAt (rate, { { outputFilterParameters::lowpass, 1.0f } }, 20000.0);
        EXPECT_NEAR (gain, 1.0 / std::sqrt (2.0), 0.003) << rate << " Hz";
    }
}

TEST (OutputFilter, StaysStableWithTheHighestCutoffAtLowRates)
{
    // At these rates 20 kHz is not below half the rate, so the low-pass is held at or below 0.45 x
    // rate, e.g. 3600 Hz at 8000 Hz.
    for (double rate : { 8000.0, 22050.0, 32000.0, 40000.0, 40100.0 })
    {
        SCOPED_TRACE (rate);
        OutputFilter filter;
        moduletest::prepare (filter, rate, 512, { { outputFilterParameters::lowpass, 1.0f } });
        // A fixed seed gives the same two seconds of noise on every run.
        std::mt19937 random (7);
        std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
        std::vector<float> x ((size_t) rate * 2);
        for (auto& v : x)
            v = noise (random);
        moduletest::processMono (filter, x, 512);
        // A peak under 1 from noise within +-0.5 shows no growing oscillation; the next check asks
        // that output still exceeds 0.1.
        EXPECT_LT (moduletest::peak (x), 1.0f);
        EXPECT_GT (moduletest::peak (x, x.size() / 2), 0.1f);
    }
}

// Sweeping either cut-off while a tone plays moves no sample, and bends the waveform, no more
// than the tone itself does: the filter states carry over, so nothing jumps.
TEST (OutputFilter, CutoffSweepsDoNotClick)
{
    struct Case
    {
        int index;
        double toneHz;
    };
    for (const Case c :
         { Case{ outputFilterParameters::lowpass, 800.0 }, Case{ outputFilterParameters::highpass, 150.0 } })
    {
        SCOPED_TRACE (c.index);
        constexpr double rate = 48000.0;
        // Half a second of pre-roll settles the filter; 1200 blocks of 32 samples sweep over 0.8 s
        // at 48000 Hz.
        constexpr int block = 32, blocks = 1200, preRoll = 24000;
        OutputFilter filter;
        moduletest::prepare (filter, rate, block, {});
        auto x = moduletest::sine (c.toneHz, rate, preRoll + block * blocks, 0.5);
        // The limits come from the unfiltered tone, pre-roll included.
        const double inputStep = largestStep (x, 1), inputBend = largestStep (x, 2);
        filter.processMono (x.data(), preRoll);
        for (int b = 0; b < blocks; ++b)
        {
            // v falls from 1 at block 0 to 0 at block 600 and climbs back towards 1; the high-pass
            // runs the mirror path 0 to 1 to 0.
            const float v = (float) std::abs (1.0 - 2.0 * b / blocks); // 1 -> 0 -> 1
            moduletest::change (filter, c.index, c.index == outputFilterParameters::lowpass ? v : 1.0f - v);
            filter.processMono (x.data() + preRoll + b * block, block);
        }
        // Only the swept part is measured, leaving out the filter's start-up.
        x.erase (x.begin(), x.begin() + preRoll);
        EXPECT_LE (largestStep (x, 1), inputStep * 1.05);
        EXPECT_LE (largestStep (x, 2), inputBend * 1.05);
    }
}

TEST (OutputFilter, NewCutoffTakesEffectWhenReportedChanged)
{
    constexpr double rate = 48000.0;
    OutputFilter filter;
    moduletest::prepare (filter, rate, 4800, {});
    // Each call runs a fresh 8 kHz tone through the same filter and measures the gain over its
    // second half.
    auto tone = [&]
    {
        auto x = moduletest::sine (8000.0, rate, 4800, 0.5);
        const auto in = x;
        filter.processMono (x.data(), 4800);
        return moduletest::rmsGain (in, x, 2400);
    };
    // The default low-pass value 1 is 20 kHz, so 8 kHz passes nearly at unity.
    EXPECT_NEAR (tone(), 1.0, 0.05);
    filter.setParameter (outputFilterParameters::lowpass, 0.0f);
    EXPECT_NEAR (tone(), 1.0, 0.05); // stored, not yet applied
    // parameterChanged applies the stored 0, a 1000 Hz cut-off.
    filter.parameterChanged (outputFilterParameters::lowpass);
    // The expected value is the magnitude of a first-order bilinear low-pass at 1 kHz: tan(pi / 6)
    // / tan(pi / 48) is about 8.8, giving a gain near 0.11.
    EXPECT_NEAR (tone(),
                 1.0
                     / std::sqrt (1.0
                                  + std::pow (std::tan (moduletest::pi * 8000.0 / rate)
                                                  / std::tan (moduletest::pi * 1000.0 / rate),
                                              2.0)),
                 0.01);

    // A new synchronisation (reset clears the filters' cut-offs) restores them from the values.
    filter.reset();
    filter.setParameter (outputFilterParameters::lowpass, 0.0f);
    // commitParameters rebuilds the cut-offs from the stored values, so 0 gives 1 kHz again and 8
    // kHz falls under 0.2.
    filter.commitParameters();
    EXPECT_LT (tone(), 0.2);
}

TEST (OutputFilter, PassesBlocksUnchangedWhileOff)
{
    OutputFilter filter;
    moduletest::prepare (
        filter, 44100.0, 256,
        { { outputFilterParameters::bypass, 0.0f }, { outputFilterParameters::lowpass, 0.0f } });
    auto x = moduletest::sine (5000.0, 44100.0, 2048, 0.9);
    auto r = moduletest::sine (70.0, 44100.0, 2048, 0.9);
    const auto inX = x, inR = r;
    // The same x goes through mono and then stereo processing and must come out bit-identical
    // despite a 1 kHz low-pass setting.
    moduletest::processMono (filter, x, 256);
    moduletest::processStereo (filter, x, r, 256);
    EXPECT_EQ (x, inX);
    EXPECT_EQ (r, inR);
}

TEST (OutputFilter, ParameterTable)
{
    OutputFilter filter;
    ASSERT_EQ (filter.getNumParameters(), 3);
    EXPECT_STREQ (filter.getParameterName (0), "Bypass");
    EXPECT_STREQ (filter.getParameterName (1), "HpFrequency");
    EXPECT_STREQ (filter.getParameterName (2), "LpFrequency");
    EXPECT_STREQ (filter.getParameterName (3), "");
    EXPECT_EQ (filter.getParameterDefault (0), 1.0f);
    EXPECT_EQ (filter.getParameterDefault (1), 0.0f);
    EXPECT_EQ (filter.getParameterDefault (2), 1.0f);
    EXPECT_EQ (filter.getParameterDefault (3), 0.0f);
    // Index 3 lies outside the table; it is set and reported without failing.
    filter.setParameter (3, 0.5f);
    filter.parameterChanged (3);
    // An infinite value is clamped to the top of the range, 1.
    filter.setParameter (outputFilterParameters::lowpass, std::numeric_limits<float>::infinity());
    EXPECT_EQ (filter.getParameter (outputFilterParameters::lowpass), 1.0f);
}
