// SPDX-License-Identifier: GPL-3.0-or-later
#include "amps/common/tubes/TransformerSS.h"
#include "resources/TubeTables.h"
#include "support/FusedArithmeticScope.h"
#include "support/SignalMeasure.h"
#include "support/StereoCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Tests a nonlinear transformer stage that drives a lookup table chosen by effective rate,
// checking its gain, its table choice, its limits and its span paths. A Rate pairs a host rate
// with an oversampling factor; prepare applies both and then calls update. update picks the
// embedded table for a listed effective rate, or builds a curve shared by every instance at an
// unlisted one. gainDb clears the state, scales a sine into the stage and back out, and reports
// the gain in decibels at the effective rate. The span test compares span, paired and stereo runs
// with single steps, bit for bit.
struct Rate
{
    float host;
    int factor;
};

std::vector<Rate> ratesToCheck()
{
    std::vector<Rate> rates;
    // Every embedded table rate at factor 0, plus three unlisted host rates and 32000 Hz at factor
    // 1.
    for (double r : tubetables::tableRates)
        rates.push_back ({ (float) r, 0 });
    // Unlisted effective rates: the curve is built for each.
    for (Rate r : { Rate{ 22050.0f, 0 }, Rate{ 32000.0f, 0 }, Rate{ 50000.0f, 0 }, Rate{ 32000.0f, 1 } })
        rates.push_back (r);
    return rates;
}

void prepare (TransformerSS& t, Rate r)
{
    t.setSampleRate (r.host);
    t.setOversamplingFactor (r.factor);
    t.update();
}

// Clears the state first, so earlier calls don't affect the result. The input is multiplied by
// amplitude before the stage and divided after it, so the gain is measured at that drive level.
double gainDb (TransformerSS& t, double f, double amplitude)
{
    t.clearState();
    const double rate = t.getEffectiveRate();
    return testsignal::toDecibels (testsignal::sineGain (
        [&] (double& x)
        {
            x *= amplitude;
            t.processMono (&x);
            x /= amplitude;
        },
        f, rate, (int) (0.3 * rate), (int) rate));
}
} // namespace

TEST (TransformerSS, PassbandIsUnityAndLowCutOffTheSameAtEveryRate)
{
    for (const auto& r : ratesToCheck())
    {
        TransformerSS t;
        prepare (t, r);
        const float e = t.getEffectiveRate();
        EXPECT_NEAR (gainDb (t, 1000.0, 1.0), 0.0, 0.1) << e << " Hz";
        EXPECT_NEAR (gainDb (t, 5000.0, 1.0), 0.0, 0.1) << e << " Hz";
        // A first-order low cut at 26.7 Hz: -3 dB there, and its analog magnitude below.
        EXPECT_NEAR (gainDb (t, 26.7, 1.0), -3.0, 0.1) << e << " Hz";
        // x is the frequency over the corner: at 10 Hz x ≈ 0.3745, and x/√(1+x²) ≈ 0.351, about
        // -9.1 dB.
        const double x = 10.0 / 26.7;
        EXPECT_NEAR (gainDb (t, 10.0, 1.0), testsignal::toDecibels (x / std::sqrt (1.0 + x * x)), 0.1)
            << e << " Hz";
    }
}

TEST (TransformerSS, ListedRatesUseTheEmbeddedTables)
{
    TransformerSS t;
    // Before update there is no effective rate, and it reads as -1.
    EXPECT_EQ (t.getEffectiveRate(), -1.0f);
    t.setSampleRate (44100.0f);
    t.setOversamplingFactor (1);
    t.update();
    // 44100 Hz with factor 1 gives 88200 Hz, an embedded table rate, so the table comes from
    // TubeTables with its fixed scale.
    EXPECT_EQ (t.getEffectiveRate(), 88200.0f);
    EXPECT_EQ (t.getCurrentTable(), tubetables::TubeTables::get().transformerTable (2));
    EXPECT_EQ (t.getScale(), 263207.0);

    // A change that lands on the same effective rate keeps everything.
    const double* table = t.getCurrentTable();
    t.setSampleRate (88200.0f);
    t.setOversamplingFactor (0);
    t.update();
    EXPECT_EQ (t.getCurrentTable(), table);

    // An unlisted rate gets a curve of its own, shared by every transformer at that rate.
    TransformerSS a, b;
    prepare (a, { 32000.0f, 0 });
    prepare (b, { 32000.0f, 0 });
    EXPECT_EQ (a.getCurrentTable(), b.getCurrentTable());
    for (int r = 0; r < tubetables::numRates; ++r)
        EXPECT_NE (a.getCurrentTable(), tubetables::TubeTables::get().transformerTable (r));
    // The built curve's scale comes out near three times the effective rate, within 0.05 of that
    // ratio.
    EXPECT_NEAR (a.getScale() / 32000.0, 3.0, 0.05);
}

TEST (TransformerSS, ConstantInputSettlesToZero)
{
    TransformerSS t;
    prepare (t, { 48000.0f, 0 });
    double y = 0.0;
    for (int n = 0; n < 48000; ++n)
    {
        y = 1.0;
        t.processMono (&y);
    }
    // After one second of constant input the output has decayed below 1e-6: the stage passes no
    // DC.
    EXPECT_NEAR (y, 0.0, 1.0e-6);
}

TEST (TransformerSS, HugeAndInvalidDrivesHoldTheCurveEnds)
{
    TransformerSS t;
    prepare (t, { 44100.0f, 0 });
    const double* table = t.getCurrentTable();
    // lookup clamps at the curve's ends, indices 0 and 2047; a NaN drive lands on the low end.
    EXPECT_EQ (t.lookup (1.0e12), table[2047]);
    EXPECT_EQ (t.lookup (-1.0e12), table[0]);
    EXPECT_EQ (t.lookup (std::nan ("")), table[0]);

    // A drive beyond the table holds the end value: the state stops and the output falls to 0.
    double y = 0.0;
    for (int n = 0; n < 10; ++n)
    {
        y = 1.0e9;
        t.processMono (&y);
    }
    EXPECT_EQ (y, 0.0);
    EXPECT_EQ (t.getState (0), table[2047]);

    y = std::nan ("");
    t.processMono (&y);
    // A NaN input must leave both the output and the state finite.
    EXPECT_TRUE (std::isfinite (y));
    EXPECT_TRUE (std::isfinite (t.getState (0)));
}

TEST (TransformerSS, StereoChannelsAreIndependent)
{
    TransformerSS stereo, left, right;
    for (auto* t : { &stereo, &left, &right })
        prepare (*t, { 96000.0f, 0 });
    // The left channel gets a slow sine of amplitude 300 and the right a ±50 square of period 100,
    // so the two channels differ in both shape and level.
    expectStereoMatchesMono (
        stereo, left, right, 5000, [] (int n) { return 300.0 * std::sin (0.003 * n); },
        [] (int n) { return n % 100 < 50 ? 50.0 : -50.0; });
}

// Span runs, one transformer's or two stepped together, mono and stereo, give the bits of
// single steps in either arithmetic: swings into both curve ends, drives far beyond them and
// not finite, spans of several lengths; and the fused arithmetic stays within rounding of
// the plain one.
TEST (TransformerSS, SpanRunsGiveTheBitsOfSingleSteps)
{
    constexpr int n = 600;
    std::vector<double> input[2];
    for (int c = 0; c < 2; ++c)
    {
        input[c].resize ((size_t) n);
        for (int i = 0; i < n; ++i)
            input[c][(size_t) i] = (c == 0 ? 400.0 : 2500.0) * std::sin (0.02 * (c + 1) * i);
        // The five extreme drives go in at 100, 140, 180, 220 and 260, offset by the channel so
        // they fall on different samples in each.
        const double drives[] = { 1.0e9, -1.0e9, std::nan (""), INFINITY, -INFINITY };
        for (int k = 0; k < 5; ++k)
            input[c][(size_t) (100 + 40 * k + c)] = drives[k];
        // Held beyond either end of the curve for a while, the last samples infinite; the
        // channels at different times.
        const int held = 300 + 70 * c;
        // Channel 0 is held from 300 to 364 and channel 1 from 370 to 434, each with five free
        // samples between its positive and negative holds.
        for (int i = 0; i < 30; ++i)
        {
            input[c][(size_t) (held + i)] = i < 27 ? 1.0e7 : INFINITY;
            input[c][(size_t) (held + 35 + i)] = i < 27 ? -1.0e7 : -INFINITY;
        }
    }
    // The first channel silent (its position in one cell) while the second is held.
    for (int i = 365; i < 440; ++i)
        input[0][(size_t) i] = 0.0;
    auto same = [] (double a, double b) { return std::memcmp (&a, &b, sizeof (double)) == 0; };
    // The lengths sum to 600 = n, so the span runs cover every sample; the list includes an empty
    // span.
    const int lengths[] = { 32, 7, 0, 1, 64, 200, 296 };
    std::vector<double> plainOutput;
    for (const bool fused : { false, true })
    {
        const FusedArithmeticScope arithmetic (fused);
        TransformerSS single[2], span[2], pair[2], stereo, stereoPair[2];
        for (auto* t : { &single[0], &single[1], &span[0], &span[1], &pair[0], &pair[1], &stereo,
                         &stereoPair[0], &stereoPair[1] })
            prepare (*t, { 48000.0f, 3 });
        std::vector<double> one[2] = { input[0], input[1] }, spans[2] = { input[0], input[1] },
                            pairs[2] = { input[0], input[1] }, st[2] = { input[0], input[1] },
                            stPair[2][2] = { { input[0], input[1] }, { input[1], input[0] } };
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                single[c].processMono (&one[c][(size_t) i]);
        // The second of a pair runs a span longer than the first.
        int at = 0;
        for (const int length : lengths)
        {
            for (int c = 0; c < 2; ++c)
                span[c].processSpanMono (spans[c].data() + at, length);
            stereo.processSpanStereo (st[0].data() + at, st[1].data() + at, length);
            at += length;
        }
        at = 0;
        // Pairs walk through consecutive lengths. The two run the shorter length together, the
        // second continues to the longer, and the first then catches up alone, so both advance by
        // the longer; here at ends at 600.
        for (int k = 0; k + 1 < (int) std::size (lengths); ++k)
        {
            const int na = std::min (lengths[k], lengths[k + 1]), nb = std::max (lengths[k], lengths[k + 1]);
            TransformerSS::processTwoSpansMono (pair[0], pairs[0].data() + at, na, pair[1],
                                                pairs[1].data() + at, nb);
            pair[0].processSpanMono (pairs[0].data() + at + na, nb - na);
            TransformerSS::processTwoSpansStereo (stereoPair[0], stPair[0][0].data() + at,
                                                  stPair[0][1].data() + at, na, stereoPair[1],
                                                  stPair[1][0].data() + at, stPair[1][1].data() + at, nb);
            stereoPair[0].processSpanStereo (stPair[0][0].data() + at + na, stPair[0][1].data() + at + na,
                                             nb - na);
            at += nb;
        }
        const int paired = at;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
            {
                const double expected = one[c][(size_t) i];
                // Single steps must stay finite even through the infinite and NaN drives.
                ASSERT_TRUE (std::isfinite (expected)) << fused << " channel " << c << " sample " << i;
                ASSERT_TRUE (same (spans[c][(size_t) i], expected))
                    << fused << " span, channel " << c << " " << i;
                ASSERT_TRUE (same (st[c][(size_t) i], expected))
                    << fused << " stereo, channel " << c << " " << i;
                if (i < paired)
                {
                    ASSERT_TRUE (same (pairs[c][(size_t) i], expected)) << fused << " pair " << c << " " << i;
                    ASSERT_TRUE (same (stPair[0][c][(size_t) i], expected))
                        << fused << " stereo pair, first, channel " << c << " " << i;
                    // The second stereo pair has its channels swapped, so each lane is compared
                    // with the other channel's single-step output.
                    ASSERT_TRUE (same (stPair[1][c][(size_t) i], one[1 - c][(size_t) i]))
                        << fused << " stereo pair, second, channel " << c << " " << i;
                }
            }
        // The plain pass keeps channel 1's output, and the fused pass must stay within 1e-9 of it,
        // taken relative where the magnitude exceeds 1.
        if (!fused)
            plainOutput = one[1];
        else
            for (int i = 0; i < n; ++i)
                ASSERT_NEAR (one[1][(size_t) i], plainOutput[(size_t) i],
                             1.0e-9 * (1.0 + std::abs (plainOutput[(size_t) i])))
                    << i;
    }
}
