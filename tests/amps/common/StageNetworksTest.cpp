// SPDX-License-Identifier: GPL-3.0-or-later
#include "amps/common/StageNetworks.h"
#include "amps/common/KnobTapers.h"

#include <gtest/gtest.h>

// Each taper is checked at 0, 0.5 and 1 and for strict rise over 101 steps; for t81 the midpoint
// formula gives (9 - 1) / 80 = 0.1.
TEST (KnobTapers, EndsAndMidpoints)
{
    struct Case
    {
        const char* name;
        float (*taper) (float);
        float atHalf; // (base^0.5 - 1) / (base - 1)
    };
    const Case cases[] = {
        { "t81", taper::t81, 8.0f / 80.0f },
        { "t361", taper::t361, 18.0f / 360.0f },
        { "t16", taper::t16, 3.0f / 15.0f },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.taper (0.0f), 0.0f) << c.name;
        EXPECT_FLOAT_EQ (c.taper (0.5f), c.atHalf) << c.name;
        EXPECT_FLOAT_EQ (c.taper (1.0f), 1.0f) << c.name;
        // Monotone over the knob's travel.
        float previous = -1.0f;
        for (int i = 0; i <= 100; ++i)
        {
            const float t = c.taper ((float) i / 100.0f);
            ASSERT_GT (t, previous) << c.name << " at " << i;
            previous = t;
        }
    }
}

// split divides a track by a taper position: t81 (0.5) = 0.1 gives an upper part of 25k out of
// 250k, and the two parts sum to the track; at 0 the upper part is zero.
TEST (KnobTapers, PotSplitKeepsTheTrackWhole)
{
    const auto half = taper::split (250000.0, taper::t81 (0.5f));
    EXPECT_NEAR (half.upper, 25000.0, 1e-2);
    EXPECT_NEAR (half.upper + half.lower, 250000.0, 1e-9);
    const auto bottom = taper::split (1.0e6, 0.0f);
    EXPECT_EQ (bottom.upper, 0.0);
    EXPECT_EQ (bottom.lower, 1.0e6);
}

// The s coefficient 234.3 is R times Rk times Ck (10000 x 7100 x 3.3e-6) in both polynomials;
// den[0] is R + Rk = 17100.
TEST (StageNetworks, CathodeNetworkShelvesFromDcToHighFrequencies)
{
    // R 10k, Rk 7.1k, Ck 3.3 uF, gain 1: num {10000, 234.3}, den {17100, 234.3}.
    double den[2], num[2];
    stagenet::CK (10000.0, 7100.0, 3.3e-6, 1.0, den, num);
    EXPECT_DOUBLE_EQ (num[0], 10000.0);
    EXPECT_NEAR (num[1], 234.3, 1e-9);
    EXPECT_DOUBLE_EQ (den[0], 17100.0);
    EXPECT_NEAR (den[1], 234.3, 1e-9);
    EXPECT_NEAR (num[0] / den[0], 10000.0 / 17100.0, 1e-15); // DC gain g R / (R + Rk)
    EXPECT_NEAR (num[1] / den[1], 1.0, 1e-15);               // high-frequency gain g
}

// Third-order coefficient arrays: with the last two parts zero, num[0], num[3] and den[3] come out
// exactly zero, and den[0] is 1.
TEST (StageNetworks, ToneStackWithBassAndMidAtZeroPassesOnlyTheTreblePath)
{
    // Treble pot 250k at 0.6 on the t81 taper, constant treble track of 250k.
    const double t = (double) taper::t81 (0.6f);
    const stagenet::ToneStackParts p{ 1e-9, 100e-9, 47e-9, 100000.0, 250000.0 * t, 250000.0 * (1.0 - t),
                                      0.0,  0.0 };
    double den[4], num[4];
    stagenet::TS (p, 250000.0, den, num);
    EXPECT_EQ (num[0], 0.0);
    EXPECT_NEAR (num[1], 4.05206643045e-05, 1e-15);
    EXPECT_NEAR (num[2], 5.95653765276e-07, 1e-17);
    EXPECT_EQ (num[3], 0.0);
    EXPECT_DOUBLE_EQ (den[0], 1.0);
    EXPECT_NEAR (den[1], 0.01495, 1e-14);
    EXPECT_NEAR (den[2], 3.675e-06, 1e-17);
    EXPECT_EQ (den[3], 0.0);
}

// The level is 1 through the lower half of the knob and must meet 1 at 0.5 with no step; at 1.0 it
// equals the first argument minus the second in both cases shown (1.6 - 1.2 = 0.4, 1.8 - 1.6 =
// 0.2).
TEST (StageNetworks, MasterLevelIsContinuousAtHalfWay)
{
    EXPECT_EQ (stagenet::masterLevel (0.0f, 1.6, 1.2), 1.0);
    EXPECT_EQ (stagenet::masterLevel (0.49f, 1.6, 1.2), 1.0);
    EXPECT_NEAR (stagenet::masterLevel (0.5f, 1.6, 1.2), 1.0, 1e-12);
    EXPECT_NEAR (stagenet::masterLevel (1.0f, 1.6, 1.2), 0.4, 1e-12);
    EXPECT_NEAR (stagenet::masterLevel (1.0f, 1.8, 1.6), 0.2, 1e-12);
}
