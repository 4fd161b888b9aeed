// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/oversampling/OversamplingBase2.h"
#include "dsp/oversampling/OversamplerBank.h"
#include "dsp/oversampling/OversamplingBase.h"
#include "dsp/oversampling/OversamplingFxBase.h"
#include "support/SignalMeasure.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// Runs the sequence every test uses: host rate, requested index, rate update, then apply; the
// applied factor only follows after applyOversampling.
OversamplingBase2 makeApplied (float hostRate, int k)
{
    OversamplingBase2 o;
    o.setHostSampleRate (hostRate);
    o.setOversamplingFactor (k);
    o.updateOversampledRate();
    o.applyOversampling();
    return o;
}

// One host sample through the owner's loop with an identity chain: zero-stuffing gain,
// up filter, down filter, keep the first sub-sample.
double loop (OversamplingBase2& o, double s)
{
    // The applied factor is the multiplier, 2 to the applied index, e.g. 8 for index 3.
    const int factor = o.getAppliedFactor();
    double kept = 0.0;
    for (int i = 0; i < factor; ++i)
    {
        // Zero-stuffing keeps one sample in factor, so the first is scaled by factor to keep the
        // DC level; the rest are zeros.
        double v = i == 0 ? s * factor : 0.0;
        o.upsampleMono (&v);
        o.downsampleMono (&v);
        // Keeping sub-sample 0 is the decimation back to the host rate.
        if (i == 0)
            kept = v;
    }
    return kept;
}
} // namespace

TEST (OversamplingBase2, FactorLimitsByHostRate)
{
    struct Case
    {
        float rate;
        int requested, expected;
        float oversampledRate;
    };
    // Index k multiplies the rate by 2^k, and the product must stay under 544800 Hz: 68099 x 8 =
    // 544792 keeps index 3, while 68100 x 8 = 544800 drops to 2; 136200 x 4 and 272400 x 2 also
    // hit 544800 and drop one more.
    const Case cases[] = {
        { 44100.0f, 3, 3, 352800.0f },  { 48000.0f, 2, 2, 192000.0f },  { 68099.0f, 3, 3, 544792.0f },
        { 68100.0f, 3, 2, 272400.0f },  { 88200.0f, 3, 2, 352800.0f },  { 96000.0f, 3, 2, 384000.0f },
        { 96000.0f, 1, 1, 192000.0f },  { 136200.0f, 2, 1, 272400.0f }, { 176400.0f, 3, 1, 352800.0f },
        { 192000.0f, 2, 1, 384000.0f }, { 272400.0f, 3, 0, 272400.0f }, { 352800.0f, 1, 0, 352800.0f },
        { 384000.0f, 3, 0, 384000.0f }, { 44100.0f, 0, 0, 44100.0f },
    };
    for (const auto& c : cases)
    {
        OversamplingBase2 o;
        o.setHostSampleRate (c.rate);
        o.setOversamplingFactor (c.requested);
        o.updateOversampledRate();
        EXPECT_EQ (o.getOversamplingFactorIndex(), c.expected) << c.rate << " Hz, index " << c.requested;
        EXPECT_EQ (o.getOversampledRate(), c.oversampledRate) << c.rate << " Hz, index " << c.requested;

        // The applied index catches up with the limited index only after applyOversampling.
        o.applyOversampling();
        EXPECT_EQ (o.getAppliedFactorIndex(), c.expected);
        EXPECT_EQ (o.isOversamplingEnabled(), c.expected != 0);
    }
}

TEST (OversamplingBase2, LoopHasUnityGainAtDc)
{
    for (int k = 1; k <= 3; ++k)
    {
        auto o = makeApplied (44100.0f, k);
        double y = 0.0;
        // 20000 host samples give the filter chain time to settle on the DC value.
        for (int n = 0; n < 20000; ++n)
            y = loop (o, 1.0);
        EXPECT_NEAR (y, 1.0, 1.0e-5) << "factor index " << k;
    }
}

TEST (OversamplingBase2, ImagesOfZeroStuffingAreAttenuated)
{
    // A 3 kHz tone at 48 kHz, zero-stuffed and up-filtered: every image m x 48 kHz +- 3 kHz
    // below the oversampled Nyquist frequency lies at least 80 dB (8x) or 90 dB below the
    // tone; and the passband tone itself keeps its level.
    constexpr double hostRate = 48000.0, tone = 3000.0;
    constexpr int hostLength = 4800; // whole periods of every measured frequency
    for (int k = 1; k <= 3; ++k)
    {
        auto o = makeApplied ((float) hostRate, k);
        const int factor = 1 << k;
        const double rate = hostRate * factor;
        std::vector<double> out ((size_t) (hostLength * factor));
        // Twice the length is run; the first half settles the filter and only the second half is
        // recorded.
        for (int n = 0; n < 2 * hostLength; ++n)
            for (int i = 0; i < factor; ++i)
            {
                // As in loop, the first sub-sample is scaled by factor to keep the tone's level.
                double v = i == 0 ? factor * std::sin (2.0 * testsignal::pi * tone * n / hostRate) : 0.0;
                o.upsampleMono (&v);
                if (n >= hostLength)
                    out[(size_t) ((n - hostLength) * factor + i)] = v;
            }

        const double level = std::abs (testsignal::toneAmplitude (out, tone, rate));
        EXPECT_NEAR (testsignal::toDecibels (level), 0.0, 0.1) << "factor index " << k;

        // Index 3 (8x) needs 80 dB of rejection; indices 1 and 2 need 90.
        const double required = k == 3 ? 80.0 : 90.0;
        for (int m = 1; m < factor; ++m)
            for (double image : { m * hostRate - tone, m * hostRate + tone })
            {
                // Images at or above the oversampled Nyquist frequency are skipped: at 96000 Hz,
                // 45 kHz is measured but 51 kHz is not.
                if (image >= rate / 2.0)
                    continue;
                const double rejection =
                    testsignal::toDecibels (level / std::abs (testsignal::toneAmplitude (out, image, rate)));
                EXPECT_GT (rejection, required) << "factor index " << k << ", image at " << image << " Hz";
            }
    }
}

TEST (OversamplingBase2, SwitchClearsEveryHistory)
{
    auto o = makeApplied (48000.0f, 2);
    std::mt19937 rng (7);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    for (int n = 0; n < 1000; ++n)
    {
        // Random input fills every up and down filter history at index 2.
        double l = noise (rng), r = noise (rng);
        o.upsampleStereo (&l, &r);
        o.downsampleStereo (&l, &r);
    }

    // Switches to index 1 through the same three-step sequence.
    o.setOversamplingFactor (1);
    o.updateOversampledRate();
    o.applyOversampling();

    // Silence in gives exact silence out: nothing of the old input is left in any history.
    for (int n = 0; n < 200; ++n)
    {
        double l = 0.0, r = 0.0;
        o.upsampleStereo (&l, &r);
        o.downsampleStereo (&l, &r);
        ASSERT_EQ (l, 0.0);
        ASSERT_EQ (r, 0.0);
    }

    // And the first sub-samples after a switch match a fresh filter's.
    auto fresh = makeApplied (48000.0f, 1);
    o.setOversamplingFactor (1);
    o.updateOversampledRate();
    o.applyOversampling();
    for (int n = 0; n < 50; ++n)
    {
        double a = noise (rng), b = a;
        o.upsampleMono (&a);
        fresh.upsampleMono (&b);
        ASSERT_EQ (a, b);
    }
}

TEST (OversamplingBase2, FactorOneLeavesSamplesUntouched)
{
    // Index 0 disables oversampling, so samples pass bit-exactly, 1e6 included.
    auto o = makeApplied (44100.0f, 0);
    EXPECT_FALSE (o.isOversamplingEnabled());
    for (double x : { 0.25, -1.0, 1.0e6 })
    {
        double l = x, r = -x;
        o.upsampleStereo (&l, &r);
        o.downsampleStereo (&l, &r);
        EXPECT_EQ (l, x);
        EXPECT_EQ (r, -x);
    }
}

TEST (OversamplingBase2, LeanRelativesFollowTheSameLimits)
{
    // OversamplingBase limits 96000 Hz to index 2 as well, and reports a started transition
    // between update and apply.
    OversamplingBase withTransition;
    withTransition.setHostSampleRate (96000.0f);
    withTransition.setOversamplingFactor (3);
    withTransition.updateOversampledRate();
    EXPECT_EQ (withTransition.getOversamplingFactorIndex(), 2);
    EXPECT_EQ (withTransition.getTransitionState(), OversamplingBase::transitionStarted);
    EXPECT_EQ (withTransition.getNewFactorLength(), 16384 * 4);
    EXPECT_EQ (withTransition.getPreviousFactorLength(), 16384);
    withTransition.applyOversampling();
    EXPECT_EQ (withTransition.getTransitionState(), OversamplingBase::transitionApplied);

    // A minimal effect with empty process methods, enough to reach the oversampling members of
    // OversamplingFxBase.
    struct Fx : OversamplingFxBase
    {
        void processStereo (float*, float*, int) override {}
        void processMono (float*, int) override {}
    } fx;
    // 176400 x 4 would reach 705600 Hz, so update() limits index 3 to 1, i.e. 352800 Hz.
    fx.setSampleRate (176400.0f);
    fx.setOversamplingFactor (3);
    fx.update();
    EXPECT_EQ (fx.getOversamplingFactorIndex(), 1);
    EXPECT_TRUE (fx.isOversamplingEnabled());
    double y = 0.0;
    // One up and one down call per iteration on 1.0, without scaling; the output must settle at 1.
    for (int n = 0; n < 5000; ++n)
    {
        double v = 1.0;
        fx.upsampleMono (&v);
        fx.downsampleMono (&v);
        y = v;
    }
    EXPECT_NEAR (y, 1.0, 1.0e-5);
}

TEST (OversamplingBase2, LibraryBankSelectsByItemId)
{
    for (bool fir : { false, true })
    {
        // Each check runs for both bank kinds chosen by the fir flag.
        OversamplerBank bank (fir);
        bank.initProcessing (64);
        // Item id 3 selects index 1, id 7 leaves it at 1, and id 4 gives an 8x oversampler.
        bank.select (3);
        EXPECT_EQ (bank.getSelectedIndex(), 1);
        bank.select (7);
        EXPECT_EQ (bank.getSelectedIndex(), 1);
        bank.select (4);
        EXPECT_EQ (bank.getFloatOversampler().getOversamplingFactor(), 8u);

        juce::AudioBuffer<float> buffer (2, 64);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 64; ++i)
                buffer.setSample (c, i, 0.5f);
        juce::dsp::AudioBlock<float> block (buffer);
        // Forty up-then-down passes over a constant 0.5 block; only the last sample's finiteness
        // is checked.
        for (int pass = 0; pass < 40; ++pass)
        {
            bank.getFloatOversampler().processSamplesUp (block);
            bank.processSamplesDown (block);
        }
        EXPECT_TRUE (std::isfinite (buffer.getSample (0, 63)));
        bank.reset();
    }
}
