// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/common/BypassCrossfade.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// An effect that doubles the signal and counts the samples it saw.
struct Doubler
{
    int samplesSeen = 0;
    // The mono call doubles each sample. samplesSeen grows by n per call, counting samples for
    // mono and frames for stereo.
    void operator() (float* x, int n)
    {
        samplesSeen += n;
        for (int i = 0; i < n; ++i)
            x[i] *= 2.0f;
    }
    // Left is multiplied by 2 and right by 3, so each channel's wet part can be told apart in the
    // stereo check.
    void operator() (float* l, float* r, int n)
    {
        samplesSeen += n;
        for (int i = 0; i < n; ++i)
        {
            l[i] *= 2.0f;
            r[i] *= 3.0f;
        }
    }
};

// The buffer is refilled with 1.0 before every block, so each output sample is the mix gain
// applied to 1 and 2. Whole blocks run until total is reached. For example, 1024 + 512 gives six
// blocks of 256.
std::vector<float> runMono (BypassCrossfade& fade, Doubler& effect, int total, int block)
{
    std::vector<float> out;
    std::vector<float> buffer ((size_t) block);
    while ((int) out.size() < total)
    {
        std::fill (buffer.begin(), buffer.end(), 1.0f);
        fade.processMono (buffer.data(), block, effect);
        out.insert (out.end(), buffer.begin(), buffer.end());
    }
    return out;
}

struct Band
{
    // The sample rate and the fade length, in samples, that commit should pick for it.
    double rate;
    int length;
};
class BypassFadeBands : public ::testing::TestWithParam<Band>
{
};
} // namespace

TEST_P (BypassFadeBands, OffMixesLengthPlusOneSamplesThenPassesBitExact)
{
    const auto band = GetParam();
    BypassCrossfade fade;
    fade.setOn (true);
    fade.allocate (256, true);
    fade.commit (band.rate);
    // Checks the length chosen for this rate, as listed in the instantiation below.
    ASSERT_EQ (fade.getFadeLength(), band.length);

    Doubler effect;
    fade.setOn (false);
    // setOn alone starts no fade, as a later test shows. requestUpdate starts it.
    fade.requestUpdate();
    const auto out = runMono (fade, effect, band.length + 512, 256);

    // Wet 2, dry 1: sample k of the fade is 2 - k / N.
    EXPECT_EQ (out[0], 2.0f);
    // Wet 1 − k/N gives 2(1 − k/N) + k/N. With N = 1024, sample 256 is 1.75, and sample N is
    // exactly 1.
    for (int k = 1; k <= band.length; ++k)
        ASSERT_FLOAT_EQ (out[(size_t) k], 2.0f - (float) k / (float) band.length) << k;
    EXPECT_EQ (fade.getState(), BypassCrossfade::Off);
    // After the N + 1 mixed samples, every sample must be exactly the dry 1.
    for (size_t k = (size_t) band.length + 1; k < out.size(); ++k)
        ASSERT_EQ (out[k], 1.0f) << k;

    // Off: the effect no longer runs.
    const int seen = effect.samplesSeen;
    // Once off, the effect's counter must not move.
    runMono (fade, effect, 512, 256);
    EXPECT_EQ (effect.samplesSeen, seen);
}

// The fade length doubles with each band of rates: 1024 at 32000, up to 8192 from 176400 on,
// including 384000.
INSTANTIATE_TEST_SUITE_P (Framework, BypassFadeBands,
                          ::testing::Values (Band{ 32000.0, 1024 }, Band{ 44100.0, 2048 },
                                             Band{ 48000.0, 2048 }, Band{ 88200.0, 4096 },
                                             Band{ 96000.0, 4096 }, Band{ 176400.0, 8192 },
                                             Band{ 192000.0, 8192 }, Band{ 384000.0, 8192 }));

TEST (BypassCrossfade, SwitchBackMidFadeTurnsAroundFromTheCurrentGain)
{
    BypassCrossfade fade;
    fade.allocate (100, true);
    fade.commit (32000.0); // on, N = 1024
    Doubler effect;

    fade.setOn (false);
    fade.requestUpdate();
    auto out = runMono (fade, effect, 100, 100); // wet 1 -> 1 - 99/1024
    fade.setOn (true);
    fade.requestUpdate();
    auto back = runMono (fade, effect, 100, 100);
    // The first sample after the reversal continues from the last gain, one step up.
    const float lastWet = (out.back() - 1.0f);
    EXPECT_NEAR (back[0] - 1.0f, lastWet - 1.0f / 1024.0f, 1e-6f);
    EXPECT_NEAR (back[1] - 1.0f, lastWet, 1e-6f);
    // After the reversal, the fade is heading back to wet.
    EXPECT_EQ (fade.getState(), BypassCrossfade::FadeIn);
}

TEST (BypassCrossfade, CommittedOffPassesAndFreezesTheEffect)
{
    BypassCrossfade fade;
    fade.setOn (false);
    // Off is set before commit, so the stage starts fully bypassed.
    fade.allocate (64, true);
    fade.commit (48000.0);
    Doubler effect;
    const auto out = runMono (fade, effect, 64, 64);
    // While committed off, the effect is never called.
    EXPECT_EQ (effect.samplesSeen, 0);
    for (float v : out)
        ASSERT_EQ (v, 1.0f);
}

TEST (BypassCrossfade, SettingTheValueAloneStartsNoFade)
{
    BypassCrossfade fade;
    fade.allocate (64, true);
    fade.commit (48000.0);
    fade.setOn (false); // decoded, but the change was not announced
    Doubler effect;
    const auto out = runMono (fade, effect, 64, 64);
    // With no announced change, the last sample is still fully wet: 2 × 1.
    EXPECT_EQ (out[63], 2.0f);
}

TEST (BypassCrossfade, StereoUsesOneGainStepPerFrame)
{
    BypassCrossfade fade;
    fade.allocate (8, true);
    fade.commit (32000.0); // N = 1024
    fade.setOn (false);
    fade.requestUpdate();
    std::vector<float> l (8, 1.0f), r (8, 1.0f);
    Doubler effect;
    // A single call processes 8 stereo frames.
    fade.processStereo (l.data(), r.data(), 8, effect);
    for (int i = 0; i < 8; ++i)
    {
        // Both channels use the same wet value at frame i. At i = 4, wet = 1020/1024, so left is 1
        // + wet ≈ 1.996 and right is 1 + 2 × wet ≈ 2.992.
        const float wet = 1.0f - (float) i / 1024.0f;
        EXPECT_FLOAT_EQ (l[(size_t) i], wet * 2.0f + (1.0f - wet));
        EXPECT_FLOAT_EQ (r[(size_t) i], wet * 3.0f + (1.0f - wet));
    }
}
