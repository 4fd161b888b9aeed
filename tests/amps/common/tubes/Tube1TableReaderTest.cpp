// SPDX-License-Identifier: GPL-3.0-or-later
#include "amps/common/tubes/Tube1TableReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

// The table spans 0..8 in five points, so the points lie 2 apart. An input between two points
// takes the straight line between them. An input past either end reads that end's value, and NaN
// reads the first value.
TEST (Tube1TableReader, InterpolatesAndClampsInFloatingPoint)
{
    // 0..8 over 5 points: values 10, 20, 40, 80, 160.
    const float table[] = { 10.0f, 20.0f, 40.0f, 80.0f, 160.0f };
    Tube1TableReader reader;
    reader.setTableRange (0.0f, 8.0f, 5);
    reader.setTable (table);

    struct Case
    {
        double x, expected;
    };
    // For example, 7.5 lies 0.75 of the way from 6 to 8, so it gives 80 + 0.75 × (160 − 80) = 140.
    // 1.0 lies halfway from 10 to 20, giving 15.
    const Case cases[] = { { 0.0, 10.0 },      { 1.0, 15.0 },       { 3.0, 30.0 },          { 7.5, 140.0 },
                           { 8.0, 160.0 },     { -0.5, 10.0 },      { -1.0e300, 10.0 },     { 9.0, 160.0 },
                           { 1.0e300, 160.0 }, { INFINITY, 160.0 }, { std::nan (""), 10.0 } };
    for (const auto& c : cases)
    {
        double x = c.x;
        reader.processMono (&x);
        EXPECT_DOUBLE_EQ (x, c.expected) << c.x;
    }

    // 2 and 6 fall on grid points 1 and 3, so each channel reads its stored value exactly.
    double l = 2.0, r = 6.0;
    reader.processStereo (&l, &r);
    EXPECT_DOUBLE_EQ (l, 20.0);
    EXPECT_DOUBLE_EQ (r, 80.0);
}

TEST (Tube1TableReader, EffectiveRateFollowsFactorAndLimits)
{
    struct Case
    {
        float rate;
        int k;
        float expected;
    };
    // The effective rate is the host rate × 2^k, capped at 384 kHz. 44.1 kHz × 8 = 352.8 kHz
    // passes, 96 kHz × 8 = 768 kHz is held at 384 kHz, and 32 kHz × 2 = 64 kHz.
    const Case cases[] = { { 44100.0f, 3, 352800.0f },
                           { 96000.0f, 3, 384000.0f },
                           { 192000.0f, 3, 384000.0f },
                           { 32000.0f, 1, 64000.0f } };
    for (const auto& c : cases)
    {
        Tube1TableReader reader;
        // A fresh reader reports −1 until a rate has been set and update has run.
        EXPECT_EQ (reader.getEffectiveRate(), -1.0f);
        reader.setSampleRate (c.rate);
        reader.setOversamplingFactor (c.k);
        reader.update();
        EXPECT_EQ (reader.getEffectiveRate(), c.expected);
    }
}

// Spans take four samples a vector where the CPU has AVX2, then pairs, then one: every
// length gives each sample the bits processMono gives it, the clamps and NaN included.
TEST (Tube1TableReader, SpansGiveThePerSampleBitsAtEveryLength)
{
    const float table[] = { 10.0f, 20.0f, 40.0f, 80.0f, 160.0f, 150.0f, 90.0f };
    Tube1TableReader reader;
    reader.setTableRange (-3.0f, 9.0f, 7);
    reader.setTable (table);
    const double inputs[] = { 0.0,      1.3,       -2.9,          8.99, 9.0,  -3.0, -1.0e300, 1.0e300,
                              INFINITY, -INFINITY, std::nan (""), 4.4,  2.25, 7.1,  0.001 };
    constexpr int count = (int) (sizeof (inputs) / sizeof (inputs[0]));
    for (int length = 1; length <= count; ++length)
        for (int start = 0; start + length <= count; ++start)
        {
            double span[count], single[count];
            for (int i = 0; i < length; ++i)
            {
                span[i] = single[i] = inputs[start + i];
                // The per-sample reference and the span run share one reader, so this relies on a
                // call's result not depending on earlier calls.
                reader.processMono (single + i);
            }
            reader.processSpanMono (span, length);
            // memcmp rather than a floating compare, because NaN never equals itself and the span
            // path must match bit for bit, not within a tolerance.
            for (int i = 0; i < length; ++i)
                EXPECT_EQ (0, std::memcmp (span + i, single + i, sizeof (double)))
                    << "length " << length << ", input " << inputs[start + i];
        }
}
