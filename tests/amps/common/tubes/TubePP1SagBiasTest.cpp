// SPDX-License-Identifier: GPL-3.0-or-later
#include "amps/common/tubes/TubePP1SagBias.h"
#include "amps/common/tubes/TableConnection.h"
#include "resources/TubeTables.h"
#include "support/StereoCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// Every test reads this one power-tube curve from the shared table store. prepare attaches it to
// the pair, and curveAt recomputes its values apart from the reader.
const tubetables::CurveTable& powerCurve()
{
    return tubetables::TubeTables::get().powerTube();
}

/** The power tube's curve at grid voltage v, interpolated here from the raw table. */
double curveAt (double v)
{
    const auto& c = powerCurve();
    // Maps v linearly onto a table position 0..count−1 in double precision: v = min gives 0, v =
    // max gives count−1, and the midpoint gives (count−1)/2.
    const double p = (v - (double) c.min) / ((double) c.max - (double) c.min) * (double) (c.count - 1);
    if (p <= 0.0)
        return (double) c.values[0];
    if (p >= (double) (c.count - 1))
        return (double) c.values[c.count - 1];
    // Here p lies strictly between 0 and count−1, so i runs 0..count−2 and i + 1 stays inside the
    // table.
    const int i = (int) p;
    const double f = p - (double) i;
    return (double) c.values[i] * (1.0 - f) + (double) c.values[i + 1] * f;
}

// update comes after the setters so that the effective rate and envelope coefficients follow the
// rate and factor just set. The defaults give 48 kHz with factor 0.
void prepare (TubePP1SagBias& pair, float rate = 48000.0f, int factor = 0)
{
    connectTable (pair, powerCurve());
    pair.setSampleRate (rate);
    pair.setOversamplingFactor (factor);
    pair.update();
}

double run (TubePP1SagBias& pair, double x)
{
    pair.processMono (&x);
    return x;
}

// This grid offset is passed to setGridOffset by most tests, and each expected value adds it to
// the curve's argument.
constexpr float restGrid = -51.0f;
// The reader scales its input to a table position in single precision: about 1e-7 of the
// 448 V span.
constexpr double volts = 1e-3;
} // namespace

TEST (TubePP1SagBias, WithoutSagTheOutputIsTheDifferenceOfTwoTubesAroundTheGridOffset)
{
    ASSERT_TRUE (tubetables::TubeTables::get().isValid());
    TubePP1SagBias pair;
    prepare (pair);
    pair.setGridOffset (restGrid);
    for (double x : { -600.0, -120.0, -3.0, 0.0, 0.7, 40.0, 260.0, 600.0 })
    {
        // One tube sees the offset plus x and its partner the offset minus x; for x = 40 that is
        // curveAt(−11) − curveAt(−91).
        const double expected = curveAt (x + restGrid) - curveAt (restGrid - x);
        EXPECT_NEAR (run (pair, x), expected, volts) << x;
    }
    EXPECT_EQ (run (pair, 0.0), 0.0); // symmetric pair: no output at rest
}

TEST (TubePP1SagBias, BiasShiftsBothTubesAcrossItsSpan)
{
    struct Case
    {
        float span, bias, voltage;
    };
    // The bias voltage is span × (bias − 0.5). Span 80 gives −40, 0 and +40 for bias 0, 0.5 and 1,
    // and span 30 gives ±15 at the ends.
    for (const Case c : { Case{ 80.0f, 0.0f, -40.0f }, Case{ 80.0f, 0.5f, 0.0f }, Case{ 80.0f, 1.0f, 40.0f },
                          Case{ 30.0f, 0.0f, -15.0f }, Case{ 30.0f, 1.0f, 15.0f } })
    {
        TubePP1SagBias pair;
        prepare (pair);
        pair.setBiasSpan (c.span);
        pair.setBias (c.bias);
        pair.setGridOffset (restGrid);
        EXPECT_FLOAT_EQ (pair.getBiasVoltage(), c.voltage);
        // The bias voltage adds to the grid offset for both tubes, so the difference is taken
        // around the shifted point.
        const double shift = (double) restGrid + (double) c.voltage;
        const double x = 12.5;
        EXPECT_NEAR (run (pair, x), curveAt (x + shift) - curveAt (shift - x), volts)
            << c.span << " " << c.bias;
    }
}

TEST (TubePP1SagBias, EnvelopeTimesFollowTheEffectiveRate)
{
    TubePP1SagBias pair;
    // Each coefficient has the form 1 − exp(−1/(time × rate)); 10 ms at 48 kHz is 480 samples.
    pair.setSampleRate (48000.0f);
    // Before the first update both are 10 ms at the host rate.
    EXPECT_FLOAT_EQ (pair.getAttack(), 1.0f - std::exp (-1.0f / 480.0f));
    EXPECT_FLOAT_EQ (pair.getRelease(), 1.0f - std::exp (-1.0f / 480.0f));
    pair.setOversamplingFactor (1);
    pair.update();
    EXPECT_EQ (pair.getEffectiveRate(), 96000.0f);
    // At the 96 kHz effective rate, 960 samples keeps attack at 10 ms, while release's 1920
    // samples make it 20 ms.
    EXPECT_FLOAT_EQ (pair.getAttack(), 1.0f - std::exp (-1.0f / 960.0f));
    EXPECT_FLOAT_EQ (pair.getRelease(), 1.0f - std::exp (-1.0f / 1920.0f));
}

TEST (TubePP1SagBias, EnvelopeInputIsHeldAtTheSagLimitAndNaNCannotPoisonIt)
{
    TubePP1SagBias pair;
    prepare (pair);
    pair.setSag (1.0f);
    pair.setGridOffset (restGrid);
    // An input of 1e9 drives the envelope far past the limit, and the peak stops exactly at
    // defaultSagLimit.
    run (pair, 1.0e9);
    EXPECT_EQ (pair.getPeak (0), (double) TubePP1SagBias::defaultSagLimit);

    pair.clearState();
    // A NaN input still gives a finite output, and the peak lands on the limit rather than turning
    // NaN, so the samples that follow stay finite.
    const double nanOut = run (pair, std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE (std::isfinite (nanOut));
    EXPECT_EQ (pair.getPeak (0), (double) TubePP1SagBias::defaultSagLimit);
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE (std::isfinite (run (pair, 10.0 * std::sin (0.1 * i)))) << i;

    // A limit set later takes effect: 400 V is held at 5.
    pair.setSagLimit (5.0f);
    pair.clearState();
    run (pair, 400.0);
    EXPECT_EQ (pair.getPeak (0), 5.0);
}

TEST (TubePP1SagBias, AfterALoudPassageThePeakDecaysAndTheRestPointReturns)
{
    TubePP1SagBias pair;
    prepare (pair);
    pair.setSag (1.0f);
    pair.setGridOffset (restGrid);
    for (int i = 0; i < 4800; ++i)
        run (pair, 40.0 * std::sin (0.05 * i));

    // With silent input the peak decays geometrically, each sample multiplying it by 1 − release,
    // checked to a relative 1e-12.
    const double keep = 1.0 - (double) pair.getRelease();
    double peak = pair.getPeak (0);
    ASSERT_GT (peak, 1.0);
    for (int i = 0; i < 200; ++i)
    {
        run (pair, 0.0);
        ASSERT_NEAR (pair.getPeak (0), peak * keep, 1e-12 * peak) << i;
        peak = pair.getPeak (0);
    }

    // A second of silence later a small signal sees the rest operating point again.
    for (int i = 0; i < 48000; ++i)
        run (pair, 0.0);
    const double x = 5.0;
    // After the extra second of silence the peak has decayed so far that a 5 V input reads the
    // plain rest-point difference within tolerance.
    EXPECT_NEAR (run (pair, x), curveAt (x + restGrid) - curveAt (restGrid - x), volts);
}

TEST (TubePP1SagBias, StereoChannelsAreIndependent)
{
    TubePP1SagBias stereo, left, right;
    for (auto* p : { &stereo, &left, &right })
    {
        prepare (*p, 44100.0f, 2);
        p->setSag (0.7f);
        p->setBias (0.3f);
        p->setGridOffset (-49.0f);
    }
    // The right channel carries 300 V spikes every 700 samples, so its envelope departs from the
    // left's; any state shared between channels would show.
    expectStereoMatchesMono (
        stereo, left, right, 4000, [] (int n) { return 150.0 * std::sin (0.01 * n); },
        [] (int n) { return 20.0 * std::sin (0.003 * n) + (n % 700 == 0 ? 300.0 : 0.0); });
}

TEST (TubePP1SagBias, PairFormsDriveEachTubeSeparately)
{
    TubePP1SagBias pair;
    prepare (pair);
    pair.setGridOffset (restGrid);
    pair.setBias (1.0f);
    double a = 20.0, b = -7.0;
    pair.processPairMono (&a, &b);
    // The pair forms return each tube's curve on its own, with no difference taken. The +40 is the
    // bias voltage at bias 1, which these expectations take the default span to give.
    EXPECT_NEAR (a, curveAt (20.0 + restGrid + 40.0), volts);
    EXPECT_NEAR (b, curveAt (-7.0 + restGrid + 40.0), volts);

    double aL = 1.0, aR = 2.0, bL = 3.0, bR = 4.0;
    pair.processPairStereo (&aL, &aR, &bL, &bR);
    EXPECT_NEAR (aR, curveAt (2.0 + restGrid + 40.0), volts);
    EXPECT_NEAR (bR, curveAt (4.0 + restGrid + 40.0), volts);
}

TEST (TubePP1SagBias, SpansGiveThePerSampleBitsAtEveryLength)
{
    auto setUp = [] (TubePP1SagBias& p)
    {
        prepare (p, 44100.0f, 3);
        p.setSag (0.8f);
        p.setBias (0.4f);
        p.setGridOffset (-49.5f);
    };
    auto input = [] (int n, double scale)
    {
        if (n == 37)
            return std::numeric_limits<double>::quiet_NaN();
        // 900 V spikes every 50 samples and a NaN at sample 37 drive the envelope hard and carry
        // the NaN handling into the middle of spans.
        return scale * std::sin (0.021 * n) + (n % 50 == 0 ? 900.0 : 0.0);
    };
    // Lengths below, at and around the envelope's lead, across the wide form's 64-sample chunks
    // (an odd one last), and one span after another.
    for (int length : { 1, 3, 7, 8, 9, 16, 17, 32, 61, 131, 200 })
    {
        TubePP1SagBias span, perSample;
        setUp (span);
        setUp (perSample);
        std::vector<double> l (300), r (300), expectedL (300), expectedR (300);
        for (int i = 0; i < 300; ++i)
        {
            l[i] = expectedL[i] = input (i, 120.0);
            r[i] = expectedR[i] = input (i + 11, 60.0);
        }
        TubePP1SagBias stereoSpan, stereoPerSample;
        setUp (stereoSpan);
        setUp (stereoPerSample);
        std::vector<double> mono = l, expectedMono = l;
        // Spans of the chosen length cover all 300 samples, the last one shorter when the length
        // does not divide 300.
        for (int start = 0; start < 300; start += length)
        {
            const int n = std::min (length, 300 - start);
            span.processSpanMono (mono.data() + start, n);
            stereoSpan.processSpanStereo (l.data() + start, r.data() + start, n);
            for (int i = start; i < start + n; ++i)
            {
                perSample.processMono (&expectedMono[i]);
                stereoPerSample.processStereo (&expectedL[i], &expectedR[i]);
            }
        }
        for (int i = 0; i < 300; ++i)
        {
            // memcmp demands equal bits, so even a one-ulp rounding difference between span and
            // per-sample paths fails.
            ASSERT_EQ (std::memcmp (&mono[i], &expectedMono[i], sizeof (double)), 0) << length << " " << i;
            ASSERT_EQ (std::memcmp (&l[i], &expectedL[i], sizeof (double)), 0) << length << " " << i;
            ASSERT_EQ (std::memcmp (&r[i], &expectedR[i], sizeof (double)), 0) << length << " " << i;
        }
        EXPECT_EQ (span.getPeak (0), perSample.getPeak (0));
        EXPECT_EQ (stereoSpan.getPeak (1), stereoPerSample.getPeak (1));

        // Two pairs stepped together, each over its own buffer in spans of its own lengths
        // (one of them empty at times), against the per-sample runs above.
        TubePP1SagBias first, second;
        setUp (first);
        setUp (second);
        second.setSag (0.3f);
        TubePP1SagBias secondPerSample;
        setUp (secondPerSample);
        secondPerSample.setSag (0.3f);
        std::vector<double> a (300), b (300), expectedB (300);
        for (int i = 0; i < 300; ++i)
        {
            a[i] = input (i, 120.0);
            b[i] = expectedB[i] = input (i + 11, 60.0);
        }
        for (int i = 0; i < 300; ++i)
            secondPerSample.processMono (&expectedB[i]);
        // This gives the second pair its own span length: 1 → 3, 61 → 53, 200 → 51.
        const int otherLength = (2 * length) % 70 + 1;
        // The loop runs until both buffers are done. Once one is finished its count is 0, so
        // processTwoSpansMono also sees empty spans.
        for (int atA = 0, atB = 0; atA < 300 || atB < 300;)
        {
            const int na = std::min (length, 300 - atA), nb = std::min (otherLength, 300 - atB);
            TubePP1SagBias::processTwoSpansMono (first, a.data() + atA, na, second, b.data() + atB, nb);
            atA += na;
            atB += nb;
        }
        for (int i = 0; i < 300; ++i)
        {
            // first has perSample's setup and input, so its output must equal expectedMono.
            ASSERT_EQ (std::memcmp (&a[i], &expectedMono[i], sizeof (double)), 0)
                << "pair " << length << " " << i;
            ASSERT_EQ (std::memcmp (&b[i], &expectedB[i], sizeof (double)), 0)
                << "pair " << length << " " << i;
        }
        EXPECT_EQ (first.getPeak (0), perSample.getPeak (0));
        EXPECT_EQ (second.getPeak (0), secondPerSample.getPeak (0));
    }
}
