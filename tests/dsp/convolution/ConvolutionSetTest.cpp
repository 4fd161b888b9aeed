// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/convolution/ConvolutionSet.h"
#include "tests/dsp/convolution/RandomSignal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// Single-precision rounding: about eight ulps of the output's peak.
double roundingTolerance (const std::vector<double>& expected)
{
    double peak = 0.0;
    for (double v : expected)
        peak = std::max (peak, std::abs (v));
    return 1e-6 * peak;
}

// 0.2 x sum_k x[n - k] h[k], k < taps, in double.
std::vector<double> expectedOutput (const std::vector<float>& x, const std::vector<float>& h, int taps)
{
    std::vector<double> y (x.size(), 0.0);
    for (size_t n = 0; n < x.size(); ++n)
    {
        double sum = 0.0;
        for (int k = 0; k < taps && (size_t) k <= n; ++k)
            sum += (double) x[n - (size_t) k] * (double) h[(size_t) k];
        y[n] = 0.2 * sum;
    }
    return y;
}

// Error power relative to the expected signal's power, in dB.
double relativeErrorDb (const std::vector<float>& actual, const std::vector<double>& expected)
{
    double error = 0.0, power = 0.0;
    for (size_t n = 0; n < expected.size(); ++n)
    {
        error += ((double) actual[n] - expected[n]) * ((double) actual[n] - expected[n]);
        power += expected[n] * expected[n];
    }
    return 10.0 * std::log10 (std::max (error, 1e-300) / power);
}

// Processes in blocks of varying length, taking over at every block start.
void processInBlocks (ConvolutionSet& set, std::vector<float>& left, std::vector<float>* right)
{
    static constexpr int blockSizes[] = { 1, 64, 17, 512, 333, 1024, 7 };
    size_t start = 0;
    for (int b = 0; start < left.size(); ++b)
    {
        const int n = (int) std::min<size_t> ((size_t) blockSizes[b % 7], left.size() - start);
        set.takeOver();
        if (right != nullptr)
            set.processStereo (left.data() + start, right->data() + start, n);
        else
            set.processMono (left.data() + start, n);
        start += (size_t) n;
    }
}

struct Band
{
    double rate;
    int taps;
};
constexpr Band lowBand{ 48000.0, 4096 };
constexpr Band highBand{ 96000.0, 8192 };
} // namespace

class ConvolutionSetBands : public ::testing::TestWithParam<Band>
{
};

TEST_P (ConvolutionSetBands, UnitFirstTapGivesOneFifthWithoutDelay)
{
    ConvolutionSet set;
    set.setSampleRate (GetParam().rate);
    const float unit = 1.0f;
    set.stage (&unit, nullptr, 1);
    set.publish();

    auto x = randomSignal (20000, 1u);
    const auto input = x;
    processInBlocks (set, x, nullptr);
    for (size_t n = 0; n < x.size(); ++n)
        ASSERT_NEAR (x[n], 0.2f * input[n], 1e-6f) << n;
}

TEST_P (ConvolutionSetBands, MatchesDirectConvolutionMonoAndStereo)
{
    const Band band = GetParam();
    ConvolutionSet set;
    set.setSampleRate (band.rate);
    EXPECT_EQ (set.getImpulseLength(), band.taps);

    // Longer than the band holds: the taps past it must be ignored.
    const auto left = randomSignal (9000, 2u, 3.0f / (float) band.taps);
    const auto right = randomSignal (9000, 3u, 3.0f / (float) band.taps);
    set.stage (left.data(), right.data(), (int) left.size());
    set.publish();

    auto xl = randomSignal ((size_t) band.taps + 6000, 4u);
    auto xr = randomSignal (xl.size(), 5u);
    const auto el = expectedOutput (xl, left, band.taps);
    const auto er = expectedOutput (xr, right, band.taps);
    auto monoIn = xl;

    processInBlocks (set, xl, &xr);
    const double tolerance = roundingTolerance (el);
    for (size_t n = 0; n < xl.size(); ++n)
    {
        ASSERT_NEAR (xl[n], el[n], tolerance) << "left " << n;
        ASSERT_NEAR (xr[n], er[n], tolerance) << "right " << n;
    }
    // Single-precision rounding over thousands of taps: the error stays far below the signal.
    EXPECT_LT (relativeErrorDb (xl, el), -120.0);
    EXPECT_LT (relativeErrorDb (xr, er), -120.0);

    ConvolutionSet mono;
    mono.setSampleRate (band.rate);
    mono.stage (left.data(), nullptr, (int) left.size());
    mono.publish();
    processInBlocks (mono, monoIn, nullptr);
    for (size_t n = 0; n < monoIn.size(); ++n)
        ASSERT_NEAR (monoIn[n], el[n], tolerance) << "mono " << n;
}

INSTANTIATE_TEST_SUITE_P (LowAndHighRate, ConvolutionSetBands, ::testing::Values (lowBand, highBand));

TEST (ConvolutionSet, TapSevenHundredAtHighRateIsDelayedBySevenHundred)
{
    ConvolutionSet set;
    set.setSampleRate (96000.0);
    std::vector<float> impulse (701, 0.0f);
    impulse[700] = 1.0f;
    set.stage (impulse.data(), nullptr, (int) impulse.size());
    set.publish();

    auto x = randomSignal (5000, 9u);
    const auto input = x;
    processInBlocks (set, x, nullptr);
    for (size_t n = 0; n < x.size(); ++n)
        ASSERT_NEAR (x[n], n >= 700 ? 0.2f * input[n - 700] : 0.0f, 1e-6f) << n;
}

TEST (ConvolutionSet, SilentUntilAnImpulseIsTakenAndAfterReset)
{
    ConvolutionSet set;
    set.setSampleRate (44100.0);
    auto x = randomSignal (3000, 10u);
    set.processMono (x.data(), (int) x.size());
    for (float v : x)
        ASSERT_EQ (v, 0.0f);

    const auto h = randomSignal (4096, 11u);
    set.stage (h.data(), nullptr, 4096);
    set.publish();
    EXPECT_TRUE (set.hasPendingImpulse());
    EXPECT_TRUE (set.takeOver());
    EXPECT_FALSE (set.takeOver());

    set.reset();
    x = randomSignal (3000, 12u);
    set.processMono (x.data(), (int) x.size());
    for (float v : x)
        ASSERT_EQ (v, 0.0f);
}

TEST (ConvolutionSet, ImpulseBuiltForTheOtherBandIsTakenAsSilence)
{
    ConvolutionSet set;
    set.setSampleRate (96000.0);
    const auto h = randomSignal (8192, 13u);
    set.stage (h.data(), nullptr, 8192);
    set.publish();
    set.setSampleRate (48000.0);
    set.reset();

    auto x = randomSignal (4000, 14u);
    EXPECT_TRUE (set.takeOver());
    set.processMono (x.data(), (int) x.size());
    for (float v : x)
        ASSERT_EQ (v, 0.0f);
}

// A new impulse taken over mid-signal crossfades from the old one over the fade length
// (2048 samples at 48 kHz), both convolving the whole history: the output is exactly
// (1 - w) x old + w x new with w rising from 0 to 1 over 2049 samples. An impulse published
// meanwhile waits for the crossfade to end.
TEST (ConvolutionSet, NewImpulseCrossfadesFromTheOldOverTheFadeLength)
{
    constexpr int taps = 4096, fade = 2048;
    const auto oldImpulse = randomSignal (taps, 15u, 2.0f / taps);
    const auto newImpulse = randomSignal (taps, 16u, 2.0f / taps);
    const auto waitingImpulse = randomSignal (taps, 18u, 2.0f / taps);
    auto x = randomSignal (3 * taps, 17u);
    const auto input = x;
    const size_t change = 5000; // a block start, not on a partition boundary of either stage
    const size_t published = change + 1000;

    ConvolutionSet set;
    set.setSampleRate (48000.0);
    set.stage (oldImpulse.data(), nullptr, taps);
    set.publish();
    EXPECT_TRUE (set.takeOver());
    EXPECT_FALSE (set.isCrossfading()); // the first impulse applies at once
    set.processMono (x.data(), (int) change);
    set.stage (newImpulse.data(), nullptr, taps);
    set.publish();
    EXPECT_TRUE (set.takeOver());
    EXPECT_TRUE (set.isCrossfading());
    set.processMono (x.data() + change, (int) (published - change));
    set.stage (waitingImpulse.data(), nullptr, taps);
    set.publish();
    EXPECT_FALSE (set.takeOver());
    set.processMono (x.data() + published, (int) (x.size() - published));
    EXPECT_FALSE (set.isCrossfading());
    EXPECT_TRUE (set.hasPendingImpulse());

    const auto y0 = expectedOutput (input, oldImpulse, taps);
    const auto y1 = expectedOutput (input, newImpulse, taps);
    std::vector<double> expected;
    for (size_t n = change - 600; n < x.size(); ++n)
    {
        const double w = n < change ? 0.0 : std::min (1.0, (double) (n - change) / fade);
        expected.push_back ((1.0 - w) * y0[n] + w * y1[n]);
    }
    const double tolerance = roundingTolerance (expected);
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_NEAR (x[change - 600 + i], expected[i], tolerance) << change - 600 + i;
}

// Stereo after mono: the right channel carries on from the left's history, so a right input
// that copies the left gives the left's output from the first stereo sample on.
TEST (ConvolutionSet, StereoAfterMonoStartsTheRightFromTheLeftsHistory)
{
    ConvolutionSet set;
    set.setSampleRate (48000.0);
    const auto h = randomSignal (4096, 19u, 2.0f / 4096);
    set.stage (h.data(), nullptr, 4096);
    set.publish();
    set.takeOver();
    auto mono = randomSignal (3000, 20u);
    set.processMono (mono.data(), (int) mono.size());
    auto left = randomSignal (3000, 21u), right = left;
    set.processStereo (left.data(), right.data(), (int) left.size());
    for (size_t n = 0; n < left.size(); ++n)
        ASSERT_EQ (left[n], right[n]) << n;
}

// Whatever a builder stages, a finite input gives a finite output.
TEST (ConvolutionSet, OutputStaysFiniteForAnyImpulse)
{
    ConvolutionSet set;
    set.setSampleRate (48000.0);
    std::vector<float> h (4096, 3.0e38f);
    h[7] = std::numeric_limits<float>::quiet_NaN();
    h[9] = -std::numeric_limits<float>::infinity();
    set.stage (h.data(), nullptr, (int) h.size());
    set.publish();
    auto x = randomSignal (20000, 22u);
    processInBlocks (set, x, nullptr);
    for (size_t n = 0; n < x.size(); ++n)
        ASSERT_TRUE (std::isfinite (x[n])) << n;
}

// However the host splits the signal into blocks, the output is the same to the bit as long
// as no call holds a whole block of stage 2 (runs through the stages give what single samples
// give, and the head sums each output's products in the same order whatever run it falls in);
// calls that do take the whole-block way agree to rounding. A crossfade runs through the
// middle.
TEST_P (ConvolutionSetBands, OutputDoesNotDependOnTheBlockSizes)
{
    const Band band = GetParam();
    const auto first = randomSignal ((size_t) band.taps, 23u, 2.0f / (float) band.taps);
    const auto second = randomSignal ((size_t) band.taps, 24u, 2.0f / (float) band.taps);
    const auto inputLeft = randomSignal (3 * (size_t) band.taps, 25u);
    const auto inputRight = randomSignal (inputLeft.size(), 26u);

    struct Run
    {
        std::vector<float> left, right;
    };
    const auto render = [&] (int blockSize, bool stereo)
    {
        ConvolutionSet set;
        set.setSampleRate (band.rate);
        set.stage (first.data(), nullptr, band.taps);
        set.publish();
        Run run{ inputLeft, inputRight };
        // The new impulse is taken at the same sample in every run: a block ends there.
        const size_t change = (size_t) band.taps + 333;
        for (size_t start = 0; start < run.left.size();)
        {
            if (start == change)
            {
                set.stage (second.data(), nullptr, band.taps);
                set.publish();
            }
            set.takeOver();
            size_t end = std::min (start + (size_t) blockSize, run.left.size());
            if (start < change)
                end = std::min (end, change);
            const int n = (int) (end - start);
            if (stereo)
                set.processStereo (run.left.data() + start, run.right.data() + start, n);
            else
                set.processMono (run.left.data() + start, n);
            start = end;
        }
        EXPECT_FALSE (set.isCrossfading());
        return run;
    };

    for (bool stereo : { false, true })
    {
        const Run reference = render (1, stereo);
        std::vector<double> expected (reference.left.begin(), reference.left.end());
        const double tolerance = roundingTolerance (expected);
        for (int blockSize : { 7, 64, 100, 256, 1024, 2048, 3000 })
        {
            const bool bitExact = blockSize < band.taps / 8;
            const Run run = render (blockSize, stereo);
            for (size_t n = 0; n < reference.left.size(); ++n)
            {
                if (bitExact)
                {
                    ASSERT_EQ (run.left[n], reference.left[n])
                        << blockSize << (stereo ? " stereo " : " mono ") << n;
                    if (stereo)
                    {
                        ASSERT_EQ (run.right[n], reference.right[n]) << blockSize << " right " << n;
                    }
                }
                else
                {
                    ASSERT_NEAR (run.left[n], reference.left[n], tolerance)
                        << blockSize << (stereo ? " stereo " : " mono ") << n;
                    if (stereo)
                    {
                        ASSERT_NEAR (run.right[n], reference.right[n], tolerance)
                            << blockSize << " right " << n;
                    }
                }
            }
        }
    }
}

// Whole blocks of stage 2 go through it alone, other calls through the head and both stages;
// every mix of the two, with block sizes that change from call to call, odd sizes, calls
// that straddle a whole block, mono after stereo and stereo after mono, is the direct
// convolution to rounding.
struct BlockPattern
{
    const char* name;
    std::vector<int> sizes; // repeated until the signal ends
};

class ConvolutionSetBlockPatterns : public ::testing::TestWithParam<std::tuple<Band, BlockPattern>>
{
};

TEST_P (ConvolutionSetBlockPatterns, MatchDirectConvolution)
{
    const auto& [band, pattern] = GetParam();
    const auto left = randomSignal ((size_t) band.taps, 31u, 3.0f / (float) band.taps);
    const auto right = randomSignal ((size_t) band.taps, 32u, 3.0f / (float) band.taps);
    ConvolutionSet set;
    set.setSampleRate (band.rate);
    set.stage (left.data(), right.data(), band.taps);
    set.publish();

    auto xl = randomSignal ((size_t) band.taps * 5, 33u);
    auto xr = randomSignal (xl.size(), 34u);
    // The middle fifth is mono: its right channel carries on from the left's input.
    const size_t monoStart = xl.size() * 2 / 5, monoEnd = xl.size() * 3 / 5;
    auto rightInput = xr;
    for (size_t n = monoStart; n < monoEnd; ++n)
        rightInput[n] = xl[n];
    const auto el = expectedOutput (xl, left, band.taps);
    const auto er = expectedOutput (rightInput, right, band.taps);

    size_t start = 0;
    for (size_t b = 0; start < xl.size(); ++b)
    {
        size_t end = std::min (start + (size_t) pattern.sizes[b % pattern.sizes.size()], xl.size());
        if (start < monoStart)
            end = std::min (end, monoStart);
        else if (start < monoEnd)
            end = std::min (end, monoEnd);
        const int n = (int) (end - start);
        set.takeOver();
        if (start >= monoStart && start < monoEnd)
            set.processMono (xl.data() + start, n);
        else
            set.processStereo (xl.data() + start, xr.data() + start, n);
        start = end;
    }
    const double tolerance = roundingTolerance (el);
    for (size_t n = 0; n < xl.size(); ++n)
    {
        ASSERT_NEAR (xl[n], el[n], tolerance) << "left " << n;
        if (n < monoStart || n >= monoEnd)
        {
            ASSERT_NEAR (xr[n], er[n], tolerance) << "right " << n;
        }
    }
}

const BlockPattern blockPatterns[] = {
    { "Whole512", { 512 } },
    { "Whole1024", { 1024 } },
    { "Changing", { 512, 512, 100, 412, 512, 1024, 7, 505, 2048, 1, 511, 1536 } },
    { "Odd", { 513, 1023, 2047, 333, 1501 } },
    { "LongAndShort", { 4096, 64, 448, 3000, 3 } },
};

INSTANTIATE_TEST_SUITE_P (LowAndHighRate, ConvolutionSetBlockPatterns,
                          ::testing::Combine (::testing::Values (lowBand, highBand),
                                              ::testing::ValuesIn (blockPatterns)),
                          [] (const auto& testCase)
                          {
                              return std::string (std::get<0> (testCase.param).rate < 68000.0 ? "Low"
                                                                                              : "High")
                                     + std::get<1> (testCase.param).name;
                          });

// Partitions past an impulse's last non-zero tap are left out of the sums; an impulse that
// follows in the same slots with more taps uses them all again.
TEST_P (ConvolutionSetBands, ShortImpulseThenLongOneMatchDirectConvolution)
{
    const Band band = GetParam();
    auto shortImpulse = randomSignal ((size_t) band.taps, 51u, 3.0f / (float) band.taps);
    std::fill (shortImpulse.begin() + 700, shortImpulse.end(), 0.0f);
    const auto longImpulse = randomSignal ((size_t) band.taps, 52u, 3.0f / (float) band.taps);
    auto x = randomSignal ((size_t) band.taps * 4, 53u);
    const auto firstExpected = expectedOutput (x, shortImpulse, band.taps);
    const auto secondExpected = expectedOutput (x, longImpulse, band.taps);

    ConvolutionSet set;
    set.setSampleRate (band.rate);
    static constexpr int blockSizes[] = { 512, 1024, 100, 412, 2048, 7, 505 };
    const size_t change = x.size() / 2;
    size_t start = 0;
    for (int b = 0; start < x.size(); ++b)
    {
        for (int round = 0; round < 2; ++round)
        {
            // Each impulse is staged again and again, so both take every slot in turn.
            const bool second = start >= change;
            if (!set.hasPendingImpulse())
            {
                set.stage ((second ? longImpulse : shortImpulse).data(), nullptr, band.taps);
                set.publish();
            }
            set.takeOver (false);
        }
        size_t end = std::min (start + (size_t) blockSizes[b % 7], x.size());
        if (start < change)
            end = std::min (end, change);
        set.processMono (x.data() + start, (int) (end - start));
        start = end;
    }
    const double tolerance = roundingTolerance (secondExpected);
    for (size_t n = 0; n < x.size(); ++n)
        ASSERT_NEAR (x[n], n < change ? firstExpected[n] : secondExpected[n], tolerance) << n;
}
