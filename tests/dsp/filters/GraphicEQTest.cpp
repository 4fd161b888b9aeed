// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/filters/GraphicEQ.h"
#include "dsp/common/FusedArithmetic.h"
#include "support/FusedArithmeticScope.h"
#include "support/SignalMeasure.h"
#include "support/StereoCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr double rate = 48000.0;

// Band -1 is out of range and ignored, so the default leaves every band at 0.5, the flat middle
// level.
GraphicEQ makeEQ (int band = -1, float level = 0.5f)
{
    GraphicEQ eq;
    eq.setSampleRate (rate);
    eq.setBandLevel (band, level);
    eq.update();
    return eq;
}

double gainDb (GraphicEQ& eq, double f)
{
    eq.clearState();
    // Each frequency starts from cleared states, then settles and is measured for one second each,
    // 48000 samples at this rate.
    const int settle = (int) rate, length = (int) rate;
    return testsignal::toDecibels (
        testsignal::sineGain ([&] (double& x) { eq.processMono (&x); }, f, rate, settle, length));
}

double resonance (double capacitance, double inductance)
{
    // f = 1 / (2π√(LC)). Band 0 has 3.3e-6 and 1.0, which gives about 87.6 Hz.
    return 1.0 / (2.0 * testsignal::pi * std::sqrt (capacitance * inductance));
}
} // namespace

TEST (GraphicEQ, FlatAtMiddleLevels)
{
    auto eq = makeEQ();
    for (double f : { 50.0, 1000.0, 10000.0 })
        EXPECT_NEAR (gainDb (eq, f), 0.0, 0.01) << f << " Hz";

    // Flat means the signal itself passes: noise in, the same noise out.
    eq.clearState();
    std::mt19937 rng (3);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    for (int n = 0; n < 5000; ++n)
    {
        const double x = noise (rng);
        double y = x;
        eq.processMono (&y);
        // At 0.5 everywhere the output must equal the input to within 1e-9, not merely have the
        // same spectrum.
        ASSERT_NEAR (y, x, 1.0e-9);
    }
}

TEST (GraphicEQ, BandGainsAtResonance)
{
    struct Case
    {
        int band;
        double capacitance, inductance, cutDb;
    };
    const Case cases[] = {
        { 0, 3.3e-6, 1.0, -15.4 },   { 1, 4.7e-7, 0.39, -14.7 },  { 2, 2.2e-7, 0.22, -9.9 },
        { 3, 1.5e-7, 0.068, -10.0 }, { 4, 3.3e-8, 0.033, -10.6 },
    };
    for (const auto& c : cases)
    {
        const double f = resonance (c.capacitance, c.inductance);
        auto cut = makeEQ (c.band, 0.0f);
        auto boost = makeEQ (c.band, 1.0f);
        EXPECT_NEAR (gainDb (cut, f), c.cutDb, 0.2) << "band " << c.band << " cut at " << f << " Hz";
        // Boost is expected to mirror cut: the same number of decibels with the sign flipped,
        // within 0.2 dB.
        EXPECT_NEAR (gainDb (boost, f), -c.cutDb, 0.2) << "band " << c.band << " boost at " << f << " Hz";
    }
}

TEST (GraphicEQ, IgnoresBandsOutOfRange)
{
    GraphicEQ eq;
    // Neither 5 nor -1 is a band index, so every level keeps its default of 0.5.
    eq.setBandLevel (5, 0.0f);
    eq.setBandLevel (-1, 1.0f);
    for (int b = 0; b < GraphicEQ::numBands; ++b)
        EXPECT_EQ (eq.getBandLevel (b), 0.5f);
}

TEST (GraphicEQ, LevelChangeActsOnTheNextSampleWithoutClearing)
{
    auto changed = makeEQ(), unchanged = makeEQ();
    // A hundred samples leave non-zero filter states, so keeping them and clearing them give
    // different outputs.
    for (int n = 0; n < 100; ++n)
    {
        double a = std::sin (0.05 * n), b = a;
        changed.processMono (&a);
        unchanged.processMono (&b);
    }
    changed.setBandLevel (2, 0.9f);
    changed.update();

    // A fresh equaliser at the new level shows what clearing the states would have given.
    auto cleared = makeEQ (2, 0.9f);
    double a = std::sin (5.0), b = a, c = a;
    changed.processMono (&a);
    unchanged.processMono (&b);
    cleared.processMono (&c);
    // Differing from unchanged shows the new coefficients act at once; differing from cleared
    // shows the states were kept.
    EXPECT_NE (a, b);
    EXPECT_NE (a, c);
}

TEST (GraphicEQ, StereoChannelsAreIndependent)
{
    auto stereo = makeEQ (0, 0.8f), left = makeEQ (0, 0.8f), right = makeEQ (0, 0.8f);
    std::mt19937 rng (5);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    expectStereoMatchesMono (
        stereo, left, right, 2000, [&] (int) { return noise (rng); },
        [&] (int n) { return n < 1000 ? 0.0 : std::sin (0.1 * n); });
}

namespace
{
/** The largest difference of span runs (mono and stereo, lengths 1 to 17 over several
    thousand samples) from processMono, sample by sample; every band away from the middle, so
    that each lane of the spans carries its own band. */
double spansAgainstPerSample (double rate)
{
    // Every level lies away from 0.5, so each band filters.
    const float levels[GraphicEQ::numBands] = { 0.758f, 0.484f, 0.285f, 0.509f, 0.683f };
    auto setUp = [&]
    {
        GraphicEQ eq;
        eq.setSampleRate (rate);
        for (int band = 0; band < GraphicEQ::numBands; ++band)
            eq.setBandLevel (band, levels[band]);
        eq.update();
        return eq;
    };
    auto left = setUp(), right = setUp(), mono = setUp(), stereo = setUp();
    std::mt19937 rng (7);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    double worst = 0.0;
    // Span lengths cycle 1, 2, …, 17, 1, … until at least 3000 samples have run.
    for (int length = 1, n = 0; n < 3000; n += length, length = length % 17 + 1)
    {
        std::vector<double> l, r, expectedL, expectedR;
        for (int i = 0; i < length; ++i)
        {
            double x = noise (rng), y = noise (rng);
            l.push_back (x);
            r.push_back (y);
            left.processMono (&x);
            right.processMono (&y);
            expectedL.push_back (x);
            expectedR.push_back (y);
        }
        // The copy is taken before processSpanStereo overwrites l, so the mono span gets the same
        // input as left.
        auto m = l;
        mono.processSpanMono (m.data(), length);
        stereo.processSpanStereo (l.data(), r.data(), length);
        for (size_t i = 0; i < (size_t) length; ++i)
            worst = std::max ({ worst, std::abs (m[i] - expectedL[i]), std::abs (l[i] - expectedL[i]),
                                std::abs (r[i] - expectedR[i]) });
    }
    return worst;
}
} // namespace

// With the fused forms, groups of four samples take the stepped form: the same filter to
// within rounding, at the host rate and at the oversampled rates where the equaliser runs.
TEST (GraphicEQ, FusedSpansFollowThePerSampleSolution)
{
    if (!fusedarithmetic::isOn() || !LinearBlockStep::isAvailable())
        GTEST_SKIP() << "no stepped form on this machine";
    for (double r : { 44100.0, 48000.0, 384000.0, 768000.0 })
        EXPECT_LT (spansAgainstPerSample (r), 1.0e-12) << r << " Hz";
}

TEST (GraphicEQ, SpansGiveThePerSampleBits)
{
    const FusedArithmeticScope plain (false);
    // With the scope built with false, spans must match per-sample processing exactly: 0.0, not a
    // tolerance.
    EXPECT_EQ (spansAgainstPerSample (rate), 0.0);
}
