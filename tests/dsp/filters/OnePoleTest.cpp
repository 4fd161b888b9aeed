// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/filters/OnePole.h"

#include "support/FusedArithmeticScope.h"
#include "support/ModuleTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Builds a filter ready to process: the cut-off and rate setters are followed by update(), as
// every test here does before processing. The doubles are narrowed because the setters take float.
// The filter is returned by value, so each caller owns separate state.
template <typename Filter>
Filter makeFilter (double rate, double cutoff)
{
    Filter f;
    f.setSampleRate ((float) rate);
    f.setCutoff ((float) cutoff);
    f.update();
    return f;
}

// Steady-state gain for a sine of hz, measured from the processed signal.
template <typename Filter>
double measuredGain (Filter& f, double rate, double hz)
{
    // A quarter second to settle, then one second that is measured; at 48000 Hz settle is 12000
    // and length is 60000.
    const int settle = (int) rate / 4, length = settle + (int) rate;
    const auto in = moduletest::sine (hz, rate, length, 0.5);
    std::vector<float> out (in.size());
    for (size_t i = 0; i < in.size(); ++i)
    {
        // processMono works in place on a double, so each float sample is widened, filtered and
        // narrowed back into out.
        double x = in[i];
        f.processMono (&x);
        out[i] = (float) x;
    }
    // settle is passed so the gain leaves out the start-up transient and covers only the steady
    // state.
    return moduletest::rmsGain (in, out, (size_t) settle);
}

// The amplitude ratio at half power, about 0.7071.
const double minus3dB = 1.0 / std::sqrt (2.0);
} // namespace

// The exponential pole samples the analog RC step response exactly: y = 1 - e^(-2 pi fc t).
TEST (OnePole, StepResponsesFollowTheAnalogRcCharge)
{
    struct Case
    {
        double rate, cutoff;
    };
    // Each case is filtered as a low-pass and a high-pass from fresh state.
    for (const Case c :
         { Case{ 48000.0, 4.9778 }, Case{ 44100.0, 7.2343 }, Case{ 96000.0, 10.0 }, Case{ 48000.0, 1000.0 } })
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, cut-off " << c.cutoff);
        auto lp = makeFilter<OnePole> (c.rate, c.cutoff);
        auto hp = makeFilter<OnePole> (c.rate, c.cutoff);
        // The expected curve uses the values after float rounding, because those are what the
        // filter was given; with the 1e-12 tolerance, the unrounded doubles would not match.
        const double fc = (double) (float) c.cutoff, rate = (double) (float) c.rate;
        for (int n = 0; n < 4000; ++n)
        {
            double low = 1.0, high = 1.0;
            lp.lowpassMono (&low);
            hp.highpassMono (&high);
            // The remaining charge after n + 1 samples of a unit step. At 48000 Hz and 1000 Hz the
            // first sample gives exp(-2 pi / 48), about 0.8773, so the low-pass reads about
            // 0.1227.
            const double charged = std::exp (-2.0 * moduletest::pi * fc * (n + 1) / rate);
            // The low-pass and high-pass outputs of a unit step add up to 1.
            ASSERT_NEAR (low, 1.0 - charged, 1e-12) << "sample " << n;
            ASSERT_NEAR (high, charged, 1e-12) << "sample " << n;
        }
    }
}

TEST (OnePole, CutoffZeroHoldsTheLowpassState)
{
    // After ten samples of 1 at 1000 Hz and 48000 Hz, the state is about 1 - exp(-1.309), about
    // 0.730, which clears the 0.5 check.
    auto f = makeFilter<OnePole> (48000.0, 1000.0);
    double held = 0.0;
    for (int n = 0; n < 10; ++n)
    {
        held = 1.0;
        f.lowpassMono (&held);
    }
    ASSERT_GT (held, 0.5);
    f.setCutoff (0.0f);
    f.update();

    for (double u : { 5.0, -3.0, 0.25 })
    {
        double low = u, high = u;
        // Each input works on a copy, so every value starts from the same held state and f is left
        // untouched.
        auto copy = f;
        copy.lowpassMono (&low);
        copy.highpassMono (&high);
        EXPECT_EQ (low, held);
        // The high-pass is the input minus the frozen low-pass state; for u = 5 that is about 5 -
        // 0.730 = 4.270.
        EXPECT_EQ (high, u - held);
    }
}

TEST (OnePole, VirtualFormsAndFloatFormsMatchTheDoubleLowpass)
{
    auto a = makeFilter<OnePole> (44100.0, 300.0);
    auto b = a;
    auto c = a;
    const auto in = moduletest::sine (1000.0, 44100.0, 500, 0.8);
    for (float u : in)
    {
        double viaVirtual = u, direct = u;
        float narrow = u;
        // The call through the ModuleBase reference must land on the low-pass, bit for bit.
        static_cast<ModuleBase&> (a).processMono (&viaVirtual);
        b.lowpassMono (&direct);
        c.lowpassMono (&narrow);
        ASSERT_EQ (viaVirtual, direct);
        // The check is exact equality with no tolerance: each float output must equal the double
        // output rounded once.
        ASSERT_EQ (narrow, (float) direct);
    }
}

// Trapezoidal filters with a pre-warped cut-off: exactly -3 dB at the cut-off.
TEST (OnePoleZdf, BothOutputsAreMinus3dBAtTheCutoff)
{
    struct Case
    {
        double rate, cutoff;
    };
    // Some cut-offs lie close to Nyquist, such as 20000 of 48000 and 30000 of 96000. The
    // pre-warping has to hold the -3 dB point there too.
    for (const Case c : { Case{ 48000.0, 100.0 }, Case{ 48000.0, 1000.0 }, Case{ 44100.0, 10000.0 },
                          Case{ 48000.0, 20000.0 }, Case{ 96000.0, 30000.0 } })
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, cut-off " << c.cutoff);
        auto lp = makeFilter<OnePoleLowpass> (c.rate, c.cutoff);
        auto hp = makeFilter<OnePoleHighpass> (c.rate, c.cutoff);
        EXPECT_NEAR (measuredGain (lp, c.rate, c.cutoff), minus3dB, 2e-3);
        EXPECT_NEAR (measuredGain (hp, c.rate, c.cutoff), minus3dB, 2e-3);
    }
}

// At a quarter of the rate, tan(pi * 12000 / 48000) is exactly 1. The low-pass gives half the step
// on the first sample and all of it after that.
TEST (OnePoleZdf, QuarterRateCutoffSettlesAStepInTwoSamples)
{
    auto lp = makeFilter<OnePoleLowpass> (48000.0, 12000.0);
    auto hp = makeFilter<OnePoleHighpass> (48000.0, 12000.0);
    const double expectedLow[] = { 0.5, 1.0, 1.0, 1.0 };
    for (double want : expectedLow)
    {
        double low = 1.0, high = 1.0;
        lp.processMono (&low);
        hp.processMono (&high);
        EXPECT_NEAR (low, want, 1e-12);
        EXPECT_NEAR (high, 1.0 - want, 1e-12);
    }
}

TEST (OnePoleZdf, WithoutACutoffTheLowpassIsSilentAndTheHighpassPasses)
{
    auto lp = makeFilter<OnePoleLowpass> (48000.0, 1000.0);
    auto hp = makeFilter<OnePoleHighpass> (48000.0, 1000.0);
    // The test requires reset() to clear the cut-off set by makeFilter to 0, and the next line
    // checks this.
    lp.reset();
    hp.reset();
    EXPECT_EQ (lp.getCutoff(), 0.0f);
    for (double u : { 0.5, -1.0, 0.25 })
    {
        double low = u, high = u;
        lp.processMono (&low);
        hp.processMono (&high);
        // With no cut-off the low-pass outputs exact zeros and the high-pass returns the input
        // unchanged.
        EXPECT_EQ (low, 0.0);
        EXPECT_EQ (high, u);
    }
}

// Each channel keeps its own state: mono processing leaves the right state alone, and the
// stereo form equals two mono filters.
template <typename Filter>
void checkChannelsIndependent()
{
    // Only the left state is charged with 200 samples of 1, through mono calls.
    auto stereo = makeFilter<Filter> (48000.0, 500.0);
    for (int n = 0; n < 200; ++n)
    {
        double x = 1.0;
        stereo.processMono (&x);
    }
    // freshRight never saw the mono input. If the mono calls had touched the right state, r would
    // differ from wantRight.
    auto freshRight = makeFilter<Filter> (48000.0, 500.0);
    for (int n = 0; n < 200; ++n)
    {
        // The left input is held at zero so that only the right channel's path is compared.
        double l = 0.0, r = std::sin (0.1 * n);
        double wantRight = r;
        stereo.processStereo (&l, &r);
        freshRight.processMono (&wantRight);
        ASSERT_EQ (r, wantRight) << "sample " << n;
    }
}

TEST (OnePoleFamily, LeftAndRightStatesAreIndependent)
{
    checkChannelsIndependent<OnePole>();
    checkChannelsIndependent<OnePoleLowpass>();
    checkChannelsIndependent<OnePoleHighpass>();
}

// Both mono copies start from the stereo filter's freshly configured state.
TEST (OnePole, StereoHighpassEqualsTwoMonoHighpasses)
{
    auto stereo = makeFilter<OnePole> (48000.0, 10.0);
    auto left = stereo, right = stereo;
    for (int n = 0; n < 300; ++n)
    {
        // The DC offsets of opposite sign keep the two high-pass states apart.
        double l = 0.3 + std::sin (0.05 * n), r = -0.2 + std::cos (0.03 * n);
        double wl = l, wr = r;
        stereo.highpassStereo (&l, &r);
        left.highpassMono (&wl);
        right.highpassMono (&wr);
        ASSERT_EQ (l, wl);
        ASSERT_EQ (r, wr);
    }
}

namespace
{
// A deterministic, bounded signal: a slow modulated part around 0.4 plus a small fast term.
double testInput (int n)
{
    return 0.4 + 0.6 * std::sin (0.013 * n) * std::sin (0.0007 * n + 1.0) + 0.05 * std::cos (1.7 * n);
}

// The filter over `length` samples in spans of the lengths in `cuts`, taken in turn (0: one
// per-sample call), as a high-pass (or low-pass) in stereo (or mono).
std::vector<double> run (OnePole f, int length, const std::vector<int>& cuts, bool highpass, bool stereo)
{
    // The right channel reads the same signal 100 samples later at -0.5 scale, so the two channels
    // differ.
    std::vector<double> l ((size_t) length), r ((size_t) length);
    for (int n = 0; n < length; ++n)
    {
        l[(size_t) n] = testInput (n);
        r[(size_t) n] = -0.5 * testInput (n + 100);
    }
    for (int at = 0, c = 0; at < length; ++c)
    {
        // The cut list wraps around, so short lists repeat to the end of the run.
        const int cut = cuts[(size_t) c % cuts.size()];
        // An entry of 0 advances one sample, and the last span is trimmed to what remains. With
        // {17, 256} over 3000 samples: ten cycles reach 2730, 17 more reach 2747, and the next 256
        // is cut to 253.
        const int n = std::min (std::max (cut, 1), length - at);
        double* const x = l.data() + at;
        double* const y = r.data() + at;
        if (cut == 0)
        {
            if (stereo)
                highpass ? f.highpassStereo (x, y) : f.lowpassStereo (x, y);
            else
                highpass ? f.highpassMono (x) : f.lowpassMono (x);
        }
        else if (stereo)
            highpass ? f.highpassSpanStereo (x, y, n) : f.lowpassSpanStereo (x, y, n);
        else
            highpass ? f.highpassSpanMono (x, n) : f.lowpassSpanMono (x, n);
        at += n;
    }
    // In stereo the right samples are appended after the left, so one vector comparison covers
    // both channels.
    if (stereo)
        l.insert (l.end(), r.begin(), r.end());
    return l;
}
} // namespace

// In either arithmetic a sample takes the same steps however the run is cut into calls: the
// fused spans run four samples to a vector, the single steps one at a time.
TEST (OnePole, SpansGiveThePerSampleBitsInBothArithmetics)
{
    // The patterns cover spans of one sample, multiples of four, odd lengths, mixes with
    // per-sample calls, and long spans.
    const std::vector<std::vector<int>> cutsList = { { 1 },
                                                     { 4 },
                                                     { 3, 5, 0, 7 },
                                                     { 64, 0, 0, 2 },
                                                     { 17, 256 } };
    for (bool fused : { false, true })
    {
        if (fused && !fusedarithmetic::isAvailable())
            continue;
        // The arithmetic chosen for this pass is held for the whole loop body, through the
        // reference run and every cut pattern.
        const FusedArithmeticScope arithmetic (fused);
        for (bool highpass : { false, true })
            for (bool stereo : { false, true })
            {
                // run takes the filter by value, so every run, the reference included, starts from
                // this same state.
                const auto f = makeFilter<OnePole> (384000.0, 7.0);
                const auto want = run (f, 3000, { 0 }, highpass, stereo);
                for (const auto& cuts : cutsList)
                {
                    SCOPED_TRACE (testing::Message()
                                  << (fused ? "fused" : "plain") << (highpass ? " high" : " low")
                                  << (stereo ? " stereo" : " mono") << ", cuts from " << cuts[0]);
                    // The comparison is exact equality of whole vectors, so every sample must
                    // match to the bit.
                    ASSERT_EQ (run (f, 3000, cuts, highpass, stereo), want);
                }
            }
    }
}

// The fused form's four-apart recurrence is the same filter: it stays within rounding of the
// plain one-sample form, through a change of cut-off mid-run and a switch of arithmetic.
TEST (OnePole, FusedFormFollowsThePlainForm)
{
    if (!fusedarithmetic::isAvailable())
        GTEST_SKIP() << "no fused forms on this machine";
    struct Case
    {
        double rate, cutoff, newCutoff;
    };
    for (const Case c :
         { Case{ 48000.0, 10.0, 10.0 }, Case{ 384000.0, 5.0, 20.0 }, Case{ 44100.0, 15000.0, 300.0 } })
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, " << c.cutoff << " then " << c.newCutoff);
        auto plain = makeFilter<OnePole> (c.rate, c.cutoff);
        // All three filters start from identical state.
        auto fused = plain, switched = plain;
        double largest = 0.0;
        for (int n = 0; n < 20000; ++n)
        {
            // 9001 is not a multiple of 4, so the cut-off change falls inside a group of four
            // samples.
            if (n == 9001)
                for (OnePole* f : { &plain, &fused, &switched })
                {
                    f->setCutoff ((float) c.newCutoff);
                    f->update();
                }
            double p = testInput (n), q = p, s = p;
            {
                // The reference filter is forced to the plain arithmetic for each sample.
                const FusedArithmeticScope arithmetic (false);
                plain.highpassSpanMono (&p, 1);
            }
            fused.highpassSpanMono (&q, 1);
            {
                // The arithmetic alternates every 700 samples: fused for n from 0 to 699, plain
                // for 700 to 1399, and so on.
                const FusedArithmeticScope arithmetic ((n / 700) % 2 == 0);
                switched.highpassMono (&s);
            }
            // Records the worst deviation of either the fused or the switched filter from the
            // plain one.
            largest = std::max ({ largest, std::abs (q - p), std::abs (s - p) });
        }
        EXPECT_LT (largest, 1.0e-12);
    }
}
