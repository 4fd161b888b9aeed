// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/modules/NewAmpLimiter.h"

#include "support/ModuleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using moduletest::Settings;

// Parameter 0 is "onBypass", whose default 0 leaves the limiter off (see the parameter table
// test), so setting it to 1 switches limiting on.
const Settings limiterOn{ { 0, 1.0f } };
// -0.1 dBFS.
const double ceiling = std::pow (10.0, -0.1 / 20.0);
// The float ceiling can round either way from the double, so outputs may sit one float step above
// it; every peak assertion compares against this bound.
const float ceilingLimit = std::nextafter ((float) ceiling, 2.0f); // one float step of rounding

// Builds numSamples of level with the first silentSamples zeroed, so the step arrives at sample 0
// or after silence; silentSamples must not exceed numSamples.
std::vector<float> stepTo (float level, int silentSamples, int numSamples)
{
    auto x = moduletest::constant (numSamples, level);
    std::fill (x.begin(), x.begin() + silentSamples, 0.0f);
    return x;
}
} // namespace

TEST (NewAmpLimiter, OutputNeverExceedsTheCeilingFromTheFirstSample)
{
    for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        // A quarter second per signal, e.g. 11025 samples at 44100 Hz and 48000 at 192000 Hz.
        const int length = (int) (rate / 4);
        std::vector<std::pair<std::string, std::vector<float>>> signals;
        // Three amplitudes, six frequencies and three phases give 54 sines per rate, plus the
        // three steps below; amplitudes 3 and 10 lie far above the ceiling.
        for (double amplitude : { 1.0, 3.0, 10.0 })
            for (double hz : { 40.0, 220.0, 1000.0, 4000.0, 12000.0, 19000.0 })
                for (double phase : { 0.0, 1.3, moduletest::pi / 2 })
                    signals.push_back (
                        { "sine " + std::to_string (amplitude) + " x " + std::to_string (hz) + " Hz",
                          moduletest::sine (hz, rate, length, amplitude, phase) });
        signals.push_back ({ "step to 5 at once", stepTo (5.0f, 0, length) });
        signals.push_back ({ "step to 5 after silence", stepTo (5.0f, 1000, length) });
        signals.push_back ({ "step to -5 after a tone", stepTo (-5.0f, 1000, length) });
        // The last signal is the step to -5; its first 1000 samples become a 0.5-amplitude tone,
        // so the negative step follows sound rather than silence.
        for (size_t i = 0; i < 1000; ++i)
            signals.back().second[i] = (float) (0.5 * std::sin (0.05 * (double) i));

        for (auto& [label, x] : signals)
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, " << label);
            // Fresh instances per signal, so no gain or delay history carries over between cases.
            NewAmpLimiter mono, stereo;
            moduletest::prepare (mono, rate, 512, limiterOn);
            moduletest::prepare (stereo, rate, 512, limiterOn);
            auto m = x, l = x;
            // The right channel is an independent 0.7 tone below the ceiling, yet it must also
            // stay under the bound beside a loud left channel.
            auto r = moduletest::sine (300.0, rate, length, 0.7);
            moduletest::processMono (mono, m, 512);
            moduletest::processStereo (stereo, l, r, 512);
            ASSERT_LE (moduletest::peak (m), ceilingLimit);
            ASSERT_LE (moduletest::peak (l), ceilingLimit);
            ASSERT_LE (moduletest::peak (r), ceilingLimit);
            if (moduletest::peak (x) >= 3.0f)
            {
                EXPECT_GT (moduletest::peak (m), 0.9f); // limited, not muted
            }
        }
    }
}

// The signal is delayed by W - 1 samples, W about half a millisecond per rate band; below
// the ceiling it only loses 0.1 dB.
TEST (NewAmpLimiter, WindowAndLatencyPerRateBand)
{
    struct Case
    {
        double rate;
        int window;
    };
    // Boundaries come in pairs one hertz apart where the window jumps: 23024 Hz gives 11 but 23025
    // Hz gives 12, 34050 Hz gives 22, and from 184200 Hz on it stays 96, even at 384000 Hz.
    const Case cases[] = {
        { 8000.0, 11 },   { 22050.0, 11 },  { 23024.0, 11 },  { 23025.0, 12 },  { 32000.0, 12 },
        { 34049.0, 12 },  { 34050.0, 22 },  { 44100.0, 22 },  { 45999.0, 22 },  { 46000.0, 24 },
        { 48000.0, 24 },  { 67999.0, 24 },  { 68000.0, 44 },  { 88200.0, 44 },  { 91999.0, 44 },
        { 92000.0, 48 },  { 96000.0, 48 },  { 136199.0, 48 }, { 136200.0, 88 }, { 176400.0, 88 },
        { 184199.0, 88 }, { 184200.0, 96 }, { 192000.0, 96 }, { 384000.0, 96 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        EXPECT_EQ (NewAmpLimiter::windowForRate (c.rate), c.window);

        NewAmpLimiter limiter;
        moduletest::prepare (limiter, c.rate, 64, limiterOn);
        constexpr int at = 5;
        auto x = moduletest::constant (256, 0.0f);
        x[at] = 0.5f;
        moduletest::processMono (limiter, x, 64);
        // At 48000 Hz W is 24, so the impulse at sample 5 must appear at sample 28.
        const size_t out = (size_t) (at + c.window - 1);
        // 0.5 lies below the ceiling, so the only change is the fixed -0.1 dB ceiling scale.
        EXPECT_NEAR (x[out], 0.5 * ceiling, 1e-7);
        // With the expected sample zeroed, anything the limiter spread elsewhere would show as a
        // peak.
        x[out] = 0.0f;
        EXPECT_LT (moduletest::peak (x), 1e-18f);
    }
}

TEST (NewAmpLimiter, DelayLineFillsFirstAfterAClear)
{
    NewAmpLimiter limiter;
    moduletest::prepare (limiter, 48000.0, 64, limiterOn);
    auto x = moduletest::constant (64, 0.5f);
    limiter.processMono (x.data(), 64);
    // At 48000 Hz the window is 24, so the first 23 outputs come from the cleared delay line and
    // are exactly zero.
    for (int i = 0; i < 23; ++i)
        EXPECT_EQ (x[(size_t) i], 0.0f) << i;
    EXPECT_NEAR (x[23], 0.5 * ceiling, 1e-7);
}

TEST (NewAmpLimiter, SinglePeakIsHeldBelowTheCeilingThenTheGainRecovers)
{
    constexpr double rate = 44100.0;
    constexpr float quiet = 0.001f;
    NewAmpLimiter limiter;
    moduletest::prepare (limiter, rate, 512, limiterOn);
    // 8820 samples are 200 ms at 44100 Hz.
    auto x = moduletest::constant (8820, quiet); // a quiet tone shows the gain afterwards
    // A single 2.0 sample; with the 22-sample window at 44100 Hz it leaves the delay at sample 21.
    x[0] = 2.0f;
    moduletest::processMono (limiter, x, 512);

    // Dividing by 2 x ceiling gives the applied gain; under 0.5 puts the peak under the ceiling,
    // since 2 x 0.5 x ceiling is the ceiling itself.
    EXPECT_LT (x[21] / (2.0 * ceiling), 0.5); // gain below one half at the peak
    EXPECT_NEAR (x[21], 0.83, 0.03);
    EXPECT_LE (moduletest::peak (x), ceilingLimit);

    // Output over quiet x ceiling is the gain in force, where 1 means full recovery.
    auto gain = [&] (size_t n) { return x[n] / (quiet * ceiling); };
    // 441 samples are 10 ms at 44100 Hz after the peak's output at sample 21.
    const size_t tenMs = 21 + 441;
    EXPECT_GT (gain (tenMs), gain (22));
    EXPECT_LT (gain (tenMs), 1.0);
    for (size_t n = 21 + 22; n < x.size(); ++n) // rising once the peak has left the window
        ASSERT_GE (gain (n), gain (n - 1) - 1e-6) << n;
    // About 200 ms after the peak the gain must be back to unity within 1e-6.
    EXPECT_NEAR (gain (x.size() - 1), 1.0, 1e-6);
}

// While the level is above 1 the gain is 1 / level, and the level falls towards the new
// peak with a 100 ms time constant.
TEST (NewAmpLimiter, ReleaseHasA100msTimeConstant)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        NewAmpLimiter limiter;
        moduletest::prepare (limiter, rate, 512, limiterOn);
        constexpr float burst = 8.0f, rest = 0.1f;
        // 50 ms of burst then 200 ms of rest, e.g. 2400 and 9600 samples at 48000 Hz.
        const int burstLength = (int) (rate / 20), total = burstLength + (int) rate / 5;
        auto x = moduletest::constant (total, rest);
        std::fill (x.begin(), x.begin() + burstLength, burst);
        moduletest::processMono (limiter, x, 512);

        auto level = [&] (double secondsAfterBurst)
        {
            // The index ignores the W - 1 delay; shifting both times by the same offset leaves tau
            // unchanged, since only their difference and the level ratio enter the fit.
            const size_t n = (size_t) burstLength + (size_t) std::lround (secondsAfterBurst * rate);
            return rest * ceiling / x[n]; // 1 / gain
        };
        const double t1 = 0.02, t2 = 0.12;
        // With level - rest = A exp(-t / tau), tau = (t2 - t1) / log(ratio); 100 ms apart, a 100
        // ms constant makes the ratio e. Starting near 8, the level 120 ms later is still about
        // 2.5, so the 1 / level rule holds at both times.
        const double tau = (t2 - t1) / std::log ((level (t1) - rest) / (level (t2) - rest));
        EXPECT_NEAR (tau, 0.1, 0.002);
    }
}

TEST (NewAmpLimiter, SilenceStaysSilent)
{
    NewAmpLimiter limiter;
    moduletest::prepare (limiter, 48000.0, 512, limiterOn);
    auto l = moduletest::constant (4096, 0.0f), r = l;
    moduletest::processStereo (limiter, l, r, 512);
    EXPECT_LT (moduletest::peak (l), 1e-19f);
    EXPECT_LT (moduletest::peak (r), 1e-19f);
}

TEST (NewAmpLimiter, StereoChannelsShareTheGainOfTheLouderOne)
{
    constexpr double rate = 48000.0;
    // The 24-sample window at 48000 Hz delays output by 23 samples, so output n pairs with input n
    // - 23.
    constexpr int delay = 23;
    for (bool loudLeft : { true, false })
    {
        NewAmpLimiter limiter;
        moduletest::prepare (limiter, rate, 512, limiterOn);
        auto loud = moduletest::sine (100.0, rate, 9600, 4.0);
        auto quiet = moduletest::sine (1500.0, rate, 9600, 0.2, 0.4);
        // References: processing l and r rewrites loud and quiet, which the final check reads.
        auto& l = loudLeft ? loud : quiet;
        auto& r = loudLeft ? quiet : loud;
        const auto inL = l, inR = r;
        moduletest::processStereo (limiter, l, r, 512);
        for (size_t n = delay; n < l.size(); ++n)
        {
            const size_t src = n - delay;
            // Samples near zero crossings are skipped, since dividing by a tiny input would
            // magnify rounding.
            if (std::abs (inL[src]) > 0.05f && std::abs (inR[src]) > 0.05f)
            {
                ASSERT_NEAR (l[n] / inL[src], r[n] / inR[src], 1e-6) << n;
            }
        }
        // The 4.0 sine forces a gain below one half, and the linked 0.2 channel must follow it
        // down.
        EXPECT_LT (moduletest::peak (quiet, 4800), 0.2f * 0.5f); // pulled down with the loud one
    }
}

TEST (NewAmpLimiter, ParameterTable)
{
    NewAmpLimiter limiter;
    EXPECT_STREQ (limiter.getName(), "New Amp Limiter");
    EXPECT_EQ (limiter.getNumParameters(), 1);
    EXPECT_STREQ (limiter.getParameterName (0), "onBypass");
    // An index past the single parameter gives an empty name and a default of 0.
    EXPECT_STREQ (limiter.getParameterName (1), "");
    EXPECT_EQ (limiter.getParameterDefault (0), 0.0f);
    EXPECT_EQ (limiter.getParameterDefault (3), 0.0f);

    // Off by default: blocks pass without the delay.
    moduletest::prepare (limiter, 48000.0, 64, {});
    // With no settings onBypass keeps its default 0, so a 3.0 sine far above the ceiling must pass
    // bit-exactly with no delay.
    auto x = moduletest::sine (1000.0, 48000.0, 64, 3.0);
    const auto in = x;
    limiter.processMono (x.data(), 64);
    EXPECT_EQ (x, in);
}
