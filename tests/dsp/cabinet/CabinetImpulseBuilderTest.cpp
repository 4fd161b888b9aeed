// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/cabinet/CabinetImpulseBuilder.h"
#include "tests/dsp/convolution/RandomSignal.h"
#include "tests/support/SignalMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr int length = CabinetImpulseBuilder::length;
constexpr double bankRate = CabinetBank::sampleRate;

using Buffer = std::vector<float>;

// Six distinct positions of one half, as the blend reads them.
struct Half
{
    std::vector<Buffer> data;
    const float* pointers[6];

    explicit Half (unsigned seed)
    {
        for (unsigned k = 0; k < 6; ++k)
            data.push_back (randomSignal ((size_t) length, seed + k, 0.001f));
        for (int k = 0; k < 6; ++k)
            pointers[k] = data[(size_t) k].data();
    }
};

Buffer blend (const Half& half, float axis, float distance, bool phase = false)
{
    Buffer out ((size_t) length);
    CabinetImpulseBuilder::interpolateMicPosition (out.data(), axis, distance, phase, half.pointers);
    return out;
}

double largestDifference (const Buffer& a, const Buffer& b)
{
    double d = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        d = std::max (d, std::abs ((double) a[i] - (double) b[i]));
    return d;
}
} // namespace

//==============================================================================
// Key rule

TEST (CabinetImpulseBuilder, EveryCabinetAndMicrophoneReadsItsOwnRecord)
{
    for (int cabinet = 0; cabinet < CabinetBank::cabinetCount; ++cabinet)
        for (int microphone = 0; microphone < CabinetBank::microphoneCount; ++microphone)
            for (int position = 0; position < CabinetBank::positionCount; ++position)
                ASSERT_EQ (CabinetImpulseBuilder::cabinetImpulse (
                               CabinetImpulseBuilder::recordKey (cabinet, microphone), position),
                           CabinetBank::impulse (cabinet * 9 + microphone, position))
                    << cabinet << "/" << microphone << "/" << position;
}

TEST (CabinetImpulseBuilder, KeysFortyAndFortyOneAndUnknownKeysGiveRecordTwentySeven)
{
    EXPECT_EQ (CabinetImpulseBuilder::recordKey (3, 0), 41);
    for (const int key : { 40, 41, 20, 30, 50, 10, 60, -1 })
        for (int position = 0; position < CabinetBank::positionCount; ++position)
            ASSERT_EQ (CabinetImpulseBuilder::cabinetImpulse (key, position),
                       CabinetBank::impulse (27, position))
                << "key " << key;
    EXPECT_EQ (CabinetImpulseBuilder::cabinetImpulse (59, 11), CabinetBank::impulse (44, 11));
}

//==============================================================================
// Microphone blend

TEST (CabinetImpulseBuilder, BlendIsExactAtTheSixPositionPoints)
{
    const Half half (10);
    struct Corner
    {
        float axis, distance;
        int position;
    };
    const Corner corners[] = { { 0.0f, 0.0f, 0 }, { 0.5f, 0.0f, 1 }, { 1.0f, 0.0f, 2 },
                               { 0.0f, 1.0f, 3 }, { 0.5f, 1.0f, 4 }, { 1.0f, 1.0f, 5 } };
    for (const auto& c : corners)
        EXPECT_EQ (blend (half, c.axis, c.distance), half.data[(size_t) c.position])
            << "axis " << c.axis << " distance " << c.distance;
}

TEST (CabinetImpulseBuilder, BlendIsBilinearAndContinuousAcrossAxisOneHalf)
{
    const Half half (20);
    const auto& p = half.data;
    // Axis 0.5: exactly between positions 1 and 4 for any distance.
    // Axis 0.25, distance 0.5: the mean of positions 0, 1, 3 and 4.
    const auto atHalf = blend (half, 0.5f, 0.3f);
    const auto quarter = blend (half, 0.25f, 0.5f);
    for (size_t n = 0; n < (size_t) length; ++n)
    {
        ASSERT_NEAR (atHalf[n], 0.7 * p[1][n] + 0.3 * p[4][n], 1e-6) << n;
        ASSERT_NEAR (quarter[n], 0.25 * (p[0][n] + p[1][n] + p[3][n] + p[4][n]), 1e-6) << n;
    }

    // Approaching 0.5 from either side changes the blend in proportion to the step.
    for (const float d : { 0.0f, 0.4f, 1.0f })
    {
        constexpr float step = 1.0f / 1024.0f;
        const auto below = blend (half, 0.5f - step, d), at = blend (half, 0.5f, d),
                   above = blend (half, 0.5f + step, d);
        EXPECT_LT (largestDifference (below, at), 4.0 * step) << d;
        EXPECT_LT (largestDifference (above, at), 4.0 * step) << d;
    }
}

TEST (CabinetImpulseBuilder, PhaseInvertsEverySample)
{
    const Half half (30);
    for (const auto& [axis, distance] :
         { std::pair{ 0.0f, 0.0f }, std::pair{ 0.3f, 0.6f }, std::pair{ 0.8f, 1.0f } })
    {
        const auto straight = blend (half, axis, distance, false);
        const auto inverted = blend (half, axis, distance, true);
        for (size_t n = 0; n < (size_t) length; ++n)
            ASSERT_EQ (inverted[n], -straight[n]) << n;
    }
}

//==============================================================================
// Bringing the bank to the host rate

TEST (CabinetImpulseBuilder, RatesFrom92100To136200UseTheBankAsItIs)
{
    const auto source = randomSignal ((size_t) length, 5u, 0.0005f);
    for (const double rate : { 92100.0, 96000.0, 120000.0, 136200.0 })
    {
        auto scratch = source;
        Buffer out ((size_t) length);
        CabinetImpulseBuilder::resampleFromBank (scratch.data(), out.data(), rate);
        EXPECT_EQ (out, source) << rate;
    }
    for (const double rate : { 88200.0, 136300.0 })
    {
        auto scratch = source;
        Buffer out ((size_t) length);
        CabinetImpulseBuilder::resampleFromBank (scratch.data(), out.data(), rate);
        EXPECT_GT (largestDifference (out, source), 1e-3) << rate;
    }
}

TEST (CabinetImpulseBuilder, At44100TheImpulseEndsWhereTheBankEnds)
{
    Buffer scratch ((size_t) length, 0.5f);
    Buffer out ((size_t) length, 1.0f);
    CabinetImpulseBuilder::resampleFromBank (scratch.data(), out.data(), 44100.0);
    // Output j reads the bank from j x 96000 / 44100 on: index 3763 still reads sample 8191.
    EXPECT_NE (out[3763], 0.0f);
    for (size_t j = 3764; j < (size_t) length; ++j)
        ASSERT_EQ (out[j], 0.0f) << j;
}

namespace
{
struct ToneCase
{
    double rate;
    double toneHz; // at 96 kHz
    double limit;  // on the gain relative to q = 96000 / rate: the passband's tolerance, or
                   // the most that may fold back from above the target's Nyquist frequency
};

// A tone of unit amplitude at 96 kHz, brought to rate; the amplitude measured at frequency
// measureHz over the part of the output that reads the bank, after the filter settled.
double resampledAmplitude (double rate, double toneHz, double measureHz)
{
    Buffer scratch ((size_t) length);
    for (int n = 0; n < length; ++n)
        scratch[(size_t) n] = (float) std::sin (2.0 * testsignal::pi * toneHz * n / bankRate);
    Buffer out ((size_t) length);
    CabinetImpulseBuilder::resampleFromBank (scratch.data(), out.data(), rate);

    const double q = bankRate / rate;
    const auto usable = (size_t) std::min ((double) length, (length - 4) / q);
    std::vector<double> measured (out.begin() + 400, out.begin() + (long) usable - 100);
    return std::abs (testsignal::toneAmplitude (measured, measureHz, rate)) / q;
}
} // namespace

// The gain of the impulse is kept (x q), and content above the target's band is removed
// before the rate drops instead of folding back into the audible range.
TEST (CabinetImpulseBuilder, ResamplingKeepsTheBandAndRemovesWhatWouldAlias)
{
    const ToneCase passband[] = {
        { 44100.0, 1000.0, 0.012 },  { 48000.0, 1000.0, 0.012 }, { 88200.0, 1000.0, 0.012 },
        { 192000.0, 1000.0, 0.012 }, { 22050.0, 1000.0, 0.012 }, { 44100.0, 8000.0, 0.03 },
    };
    for (const auto& c : passband)
        EXPECT_NEAR (resampledAmplitude (c.rate, c.toneHz, c.toneHz), 1.0, c.limit)
            << c.rate << " Hz, tone " << c.toneHz;

    // Tones between the target's Nyquist frequency and the bank's: what is left folds to
    // rate - tone. A filter set up for the target rate but run at 96 kHz would keep them
    // nearly whole.
    const ToneCase aliasing[] = {
        { 44100.0, 30000.0, 0.1 }, { 44100.0, 40000.0, 0.01 }, { 48000.0, 32000.0, 0.1 },
        { 22050.0, 15000.0, 0.1 }, { 88200.0, 47000.0, 0.01 },
    };
    for (const auto& c : aliasing)
        EXPECT_LT (resampledAmplitude (c.rate, c.toneHz, c.rate - c.toneHz), c.limit)
            << c.rate << " Hz, tone " << c.toneHz;
}

//==============================================================================
// Whole builds: every cabinet and microphone, mono halves and duplicates

TEST (CabinetImpulseBuilder, MonoBuildOfOneSideIsItsPositionAtTheMixLevel)
{
    CabinetImpulseBuilder builder;
    CabinetSettings s;
    s.b.on = false;
    s.volume = 0.5f;
    for (int cabinet = 0; cabinet < CabinetBank::cabinetCount; ++cabinet)
        for (int microphone = 0; microphone < CabinetBank::microphoneCount; ++microphone)
        {
            s.a.cabinet = cabinet;
            s.a.microphone = microphone;
            builder.build (s, bankRate);
            const float* position = CabinetBank::impulse (cabinet * 9 + microphone, 0);
            for (int n = 0; n < length; ++n)
            {
                ASSERT_EQ (builder.getLeft()[n], 0.5f * position[n]) << cabinet << "/" << microphone;
                ASSERT_EQ (builder.getRight()[n], builder.getLeft()[n]);
            }
        }
}
