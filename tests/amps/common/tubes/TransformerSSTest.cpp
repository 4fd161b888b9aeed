#include "amps/common/tubes/TransformerSS.h"
#include "resources/TubeTables.h"
#include "support/SignalMeasure.h"
#include "support/StereoCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
struct Rate
{
    float host;
    int factor;
};

std::vector<Rate> ratesToCheck()
{
    std::vector<Rate> rates;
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
        const double x = 10.0 / 26.7;
        EXPECT_NEAR (gainDb (t, 10.0, 1.0), testsignal::toDecibels (x / std::sqrt (1.0 + x * x)), 0.1)
            << e << " Hz";
    }
}

TEST (TransformerSS, ListedRatesUseTheEmbeddedTables)
{
    TransformerSS t;
    EXPECT_EQ (t.getEffectiveRate(), -1.0f);
    t.setSampleRate (44100.0f);
    t.setOversamplingFactor (1);
    t.update();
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
    EXPECT_NEAR (y, 0.0, 1.0e-6);
}

TEST (TransformerSS, HugeAndInvalidDrivesHoldTheCurveEnds)
{
    TransformerSS t;
    prepare (t, { 44100.0f, 0 });
    const double* table = t.getCurrentTable();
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
    EXPECT_TRUE (std::isfinite (y));
    EXPECT_TRUE (std::isfinite (t.getState (0)));
}

TEST (TransformerSS, StereoChannelsAreIndependent)
{
    TransformerSS stereo, left, right;
    for (auto* t : { &stereo, &left, &right })
        prepare (*t, { 96000.0f, 0 });
    expectStereoMatchesMono (
        stereo, left, right, 5000, [] (int n) { return 300.0 * std::sin (0.003 * n); },
        [] (int n) { return n % 100 < 50 ? 50.0 : -50.0; });
}
