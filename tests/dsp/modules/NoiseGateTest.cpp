// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/modules/NoiseGate.h"

#include "support/ModuleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using moduletest::Settings;

// Threshold 0.5 decodes to (81^0.25 - 1) / 80 = (3 - 1) / 80 = 0.025, so 0.01 closes the gate and
// 0.5 opens it.
constexpr float quietLevel = 0.01f; // below the threshold of Threshold 0.5 (0.025)
constexpr float loudLevel = 0.5f;

// Sets every gate parameter at once, with Bypass held at 1, its default.
Settings gateSettings (float threshold, float attack, float decay, bool dualMono = false)
{
    return { { gateParameters::bypass, 1.0f },
             { gateParameters::threshold, threshold },
             { gateParameters::attack, attack },
             { gateParameters::decay, decay },
             { gateParameters::dualMono, dualMono ? 1.0f : 0.0f } };
}

// Expected gain k samples into a move from g0 towards target with time constant tau
// (analog one-pole; tau 0 jumps).
double expectedGain (double g0, double target, double tauMs, double rate, int k)
{
    if (tauMs <= 0.0)
        return target;
    // The exponent uses k + 1 because the first output sample already carries one smoothing step;
    // e.g. tau 5 ms at 48000 Hz is 240 samples, so sample 239 has exp(-1) of the distance left.
    return target + (g0 - target) * std::exp (-(k + 1) / (tauMs * 0.001 * rate));
}
} // namespace

// Attack and decay time constants: (81^v - 1) x 2.5 ms and x 25 ms.
TEST (NoiseGate, GainFollowsTheAttackAndDecayTimeConstants)
{
    struct Case
    {
        float attack, decay;
        double attackMs, decayMs, rate;
    };
    // Worked: v 0.5 gives 81^0.5 = 9, so (9 - 1) x 2.5 = 20 ms attack and 200 ms decay; 0.25 gives
    // 5 and 50 ms, 1 gives 200 and 2000 ms, and 0 jumps at once.
    const Case cases[] = {
        { 0.25f, 0.25f, 5.0, 50.0, 48000.0 },         { 0.5f, 0.5f, 20.0, 200.0, 44100.0 },
        { 0.75f, 0.75f, 65.0, 650.0, 96000.0 },       { 1.0f, 1.0f, 200.0, 2000.0, 48000.0 },
        { 0.134f, 0.367f, 2.0048, 100.416, 48000.0 }, { 0.0f, 0.5f, 0.0, 200.0, 48000.0 },
        { 0.5f, 0.0f, 20.0, 0.0, 48000.0 },           { 0.0f, 0.0f, 0.0, 0.0, 44100.0 },
    };
    // 4800 samples are 100 ms at 48000 Hz.
    constexpr int segment = 4800;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message()
                      << "attack " << c.attack << ", decay " << c.decay << ", " << c.rate << " Hz");
        NoiseGate gate;
        moduletest::prepare (gate, c.rate, 512, gateSettings (0.5f, c.attack, c.decay));

        // Open after reset, then closing on a quiet signal.
        auto quiet = moduletest::constant (segment, quietLevel);
        // The gain starts at 1 after prepare, and 0.01 lies below 0.025, so it decays from 1
        // towards 0.
        moduletest::processMono (gate, quiet, 512);
        for (int k = 0; k < segment; ++k)
            ASSERT_NEAR (quiet[(size_t) k] / quietLevel, expectedGain (1.0, 0.0, c.decayMs, c.rate, k), 1e-3)
                << "decay sample " << k;

        // Opening again on a loud one.
        const double closedAt = quiet.back() / quietLevel;
        auto loud = moduletest::constant (segment, loudLevel);
        // Blocks of 333 do not divide 4800, so the envelope must carry across uneven block edges.
        moduletest::processMono (gate, loud, 333);
        for (int k = 0; k < segment; ++k)
            ASSERT_NEAR (loud[(size_t) k] / loudLevel, expectedGain (closedAt, 1.0, c.attackMs, c.rate, k),
                         1e-3)
                << "attack sample " << k;
    }
}

// Threshold = (81^(v^2) - 1) / 80 of full scale; a level equal to it counts as below.
TEST (NoiseGate, ThresholdIsDecodedAndTestedStrictly)
{
    struct Case
    {
        float value;
        float threshold;
    };
    // 0.70710678 squared is 0.5, giving (9 - 1) / 80 = 0.1; 1.0 gives 80 / 80 = 1.
    for (const Case c :
         { Case{ 0.0f, 0.0f }, Case{ 0.5f, 0.025f }, Case{ 0.70710678f, 0.1f }, Case{ 1.0f, 1.0f } })
    {
        SCOPED_TRACE (testing::Message() << "Threshold " << c.value);
        NoiseGate gate;
        moduletest::prepare (gate, 48000.0, 64, gateSettings (c.value, 0.0f, 0.0f));
        // At threshold 0 a 1.001 multiple is still 0, so 1e-6 is used as the level above; the
        // level below is then 0, equal to the threshold and so treated as below.
        const float below = c.threshold * 0.999f, above = c.threshold > 0.0f ? c.threshold * 1.001f : 1e-6f;
        // With zero attack and decay the gain switches within one sample, so each sample passes
        // exactly or becomes 0.
        std::vector<float> x{ above, below, above, above, below, below };
        const auto in = x;
        moduletest::processMono (gate, x, 64);
        for (size_t i = 0; i < x.size(); ++i)
            EXPECT_EQ (x[i], in[i] == above ? above : 0.0f) << "sample " << i;
    }

    // Exactly at the threshold: Threshold 1.0 decodes to exactly full scale.
    NoiseGate gate;
    moduletest::prepare (gate, 48000.0, 64, gateSettings (1.0f, 0.0f, 0.0f));
    const float justAbove = std::nextafter (1.0f, 2.0f);
    // Negative samples are judged by magnitude: -1.0 closes like 1.0, and -justAbove passes.
    std::vector<float> x{ 1.0f, justAbove, -1.0f, -justAbove, 1.0f };
    moduletest::processMono (gate, x, 64);
    EXPECT_EQ (x, (std::vector<float>{ 0.0f, justAbove, 0.0f, -justAbove, 0.0f }));
}

TEST (NoiseGate, DefaultThresholdPassesEveryNonZeroSample)
{
    NoiseGate gate;
    // No settings leave the threshold at its default 0, so even a 1e-4 sine lies above it.
    moduletest::prepare (gate, 44100.0, 64, {});
    auto x = moduletest::sine (440.0, 44100.0, 2000, 1e-4);
    const auto in = x;
    moduletest::processMono (gate, x, 64);
    for (size_t i = 100; i < x.size(); ++i)
        ASSERT_NEAR (x[i], in[i], 1e-6f);
}

TEST (NoiseGate, StereoSharesOneGainUnlessDualMono)
{
    struct Case
    {
        bool dualMono;
        float left, right;
        float expectedLeft, expectedRight;
    };
    // Zero attack and decay make results exact: each channel either passes untouched or ends at 0.
    const Case cases[] = {
        { false, loudLevel, quietLevel, loudLevel, quietLevel }, // the loud channel holds the quiet one open
        { false, quietLevel, loudLevel, quietLevel, loudLevel },
        { false, quietLevel, quietLevel, 0.0f, 0.0f },
        { true, loudLevel, quietLevel, loudLevel, 0.0f }, // each channel closes on its own
        { true, quietLevel, loudLevel, 0.0f, loudLevel },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "dual mono " << c.dualMono << ", " << c.left << " / " << c.right);
        NoiseGate gate;
        moduletest::prepare (gate, 48000.0, 128, gateSettings (0.5f, 0.0f, 0.0f, c.dualMono));
        auto l = moduletest::constant (256, c.left), r = moduletest::constant (256, c.right);
        moduletest::processStereo (gate, l, r, 128);
        EXPECT_EQ (moduletest::peak (l), c.expectedLeft);
        EXPECT_EQ (moduletest::peak (r), c.expectedRight);
        // The last sample checks the steady state, not only a peak reached early.
        EXPECT_EQ (l.back(), c.expectedLeft);
        EXPECT_EQ (r.back(), c.expectedRight);
    }
}

TEST (NoiseGate, LinkedStereoMovesBothChannelsWithOneGain)
{
    NoiseGate gate;
    // 0.25 gives a 5 ms attack and a 50 ms decay, with linked channels.
    moduletest::prepare (gate, 48000.0, 256, gateSettings (0.5f, 0.25f, 0.25f, false));
    auto l = moduletest::sine (200.0, 48000.0, 9600, 0.5);
    // Alone, the right channel at 0.004 would close the gate; the 0.5 left channel holds the
    // shared gain open for the first 4800 samples.
    auto r = moduletest::sine (300.0, 48000.0, 9600, 0.004);
    for (size_t i = 4800; i < l.size(); ++i)
        l[i] *= 0.02f; // both quiet now: the shared gain decays
    const auto inL = l, inR = r;
    moduletest::processStereo (gate, l, r, 256);
    for (size_t i = 0; i < l.size(); ++i)
    {
        // Only samples where both inputs are clear of zero are compared, since near-zero ratios
        // magnify rounding.
        if (std::abs (inL[i]) > 1e-3f && std::abs (inR[i]) > 1e-4f)
        {
            ASSERT_NEAR (l[i] / inL[i], r[i] / inR[i], 1e-5) << "sample " << i;
        }
    }
    // After 100 ms of decay with a 50 ms constant the gain is about exp(-2), well under one half,
    // on a left channel now peaking at 0.01.
    EXPECT_LT (std::abs (l.back()), 0.02f * 0.5f * 0.5f);
}

TEST (NoiseGate, GainStartsOpenAfterReset)
{
    NoiseGate gate;
    moduletest::prepare (gate, 48000.0, 256, gateSettings (0.5f, 0.0f, 0.0f));
    auto x = moduletest::constant (256, quietLevel);
    moduletest::processMono (gate, x, 256);
    // Zero decay closes the gate within the 256 quiet samples.
    ASSERT_EQ (x.back(), 0.0f); // closed

    // Default attack and decay after a new synchronisation: open, fading with the decay time.
    moduletest::prepare (gate, 48000.0, 256, gateSettings (0.5f, 0.134f, 0.367f));
    // 0.367 decodes to 100.416 ms, about 4820 samples at 48000 Hz; the last of 4819 samples has
    // had 4819 steps, close to one time constant, hence exp(-1).
    auto y = moduletest::constant (4819, quietLevel);
    moduletest::processMono (gate, y, 256);
    // The gain is open again after the new prepare, although it had closed before.
    EXPECT_GT (y[0] / quietLevel, 0.999f);
    EXPECT_NEAR (y.back() / quietLevel, std::exp (-1.0), 2e-3); // 100.4 ms later
}

TEST (NoiseGate, MonoGainCarriesOverToTheRightChannel)
{
    NoiseGate gate;
    // Dual mono, with a 20 ms attack and an instant decay.
    moduletest::prepare (gate, 48000.0, 256, gateSettings (0.5f, 0.5f, 0.0f, true));
    auto x = moduletest::constant (16, quietLevel);
    gate.processMono (x.data(), 16); // both gains close at once

    // One stereo sample: the quiet left stays closed, and the loud right starts from the gain that
    // processMono closed.
    auto l = moduletest::constant (1, quietLevel), r = moduletest::constant (1, loudLevel);
    gate.processStereo (l.data(), r.data(), 1);
    EXPECT_EQ (l[0], 0.0f);
    // Rising from closed with the 20 ms attack, not passing at once.
    EXPECT_NEAR (r[0] / loudLevel, 1.0 - std::exp (-1.0 / (0.02 * 48000.0)), 1e-5);
}

TEST (NoiseGate, ParameterTableAndHostileValues)
{
    NoiseGate gate;
    const char* names[] = { "Bypass", "DualMonoOn", "Threshold", "Attack", "Decay" };
    // Attack 0.134 and Decay 0.367 decode to about 2 ms and 100 ms.
    const float defaults[] = { 1.0f, 0.0f, 0.0f, 0.134f, 0.367f };
    ASSERT_EQ (gate.getNumParameters(), 5);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_STREQ (gate.getParameterName (i), names[i]);
        EXPECT_EQ (gate.getParameterDefault (i), defaults[i]);
        EXPECT_EQ (gate.getParameter (i), defaults[i]);
    }
    EXPECT_STREQ (gate.getParameterName (5), "");
    // A negative index returns a default of 0, just as index 5 returns an empty name.
    EXPECT_EQ (gate.getParameterDefault (-1), 0.0f);
    EXPECT_STREQ (gate.getName(), "Noise Gate");

    // A NaN threshold takes the default (0) and the gate keeps passing.
    moduletest::prepare (gate, 48000.0, 64, { { gateParameters::threshold, std::nanf ("") } });
    // NaN is replaced by the default 0, a threshold every non-zero sample exceeds, so 0.3 passes
    // unchanged.
    EXPECT_EQ (gate.getParameter (gateParameters::threshold), 0.0f);
    auto x = moduletest::constant (64, 0.3f);
    moduletest::processMono (gate, x, 64);
    EXPECT_EQ (x.back(), 0.3f);
    gate.setParameter (7, 1.0f); // outside the table: nothing happens
}
