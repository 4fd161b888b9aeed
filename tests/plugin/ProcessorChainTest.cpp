// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

// With the amplifier off and the other modules passing audio through, the chain reduces
// to channel selection, the two gains and the on/off mix, which these tests check exactly.

namespace
{
struct InputCase
{
    int inputs;
    int mode; // 0 Left, 1 Right, 2 Sum, 3 Stereo
    float inLeft, inRight;
    float outLeft, outRight;
};

class InputChannelSelection : public ::testing::TestWithParam<InputCase>
{
};
} // namespace

TEST_P (InputChannelSelection, RoutesAndCopies)
{
    const auto c = GetParam();
    PassThroughHarness h (c.inputs, 2);
    h.setChoice (HostIndex::inputChannel, c.mode);
    h.prepare (48000.0, 64);

    auto b = h.constant (64, c.inLeft, c.inRight);
    h.process (b);
    for (int i = 0; i < 64; ++i)
    {
        ASSERT_FLOAT_EQ (b.getSample (0, i), c.outLeft) << "sample " << i;
        ASSERT_FLOAT_EQ (b.getSample (1, i), c.outRight) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (
    Processor, InputChannelSelection,
    ::testing::Values (InputCase{ 2, 0, 0.3f, 0.1f, 0.3f, 0.3f },   // left, copied to the right output
                       InputCase{ 2, 1, 0.3f, 0.1f, 0.1f, 0.1f },   // right
                       InputCase{ 2, 2, 0.3f, 0.1f, 0.2f, 0.2f },   // sum / 2
                       InputCase{ 2, 3, 0.3f, 0.1f, 0.3f, 0.1f },   // stereo path
                       InputCase{ 1, 0, 0.3f, 0.0f, 0.3f, 0.3f },   // mono in, stereo out
                       InputCase{ 1, 1, 0.3f, 0.0f, 0.0f, 0.0f },   // right of a mono input: silence
                       InputCase{ 1, 2, 0.3f, 0.0f, 0.3f, 0.3f },   // sum of a mono input: unchanged
                       InputCase{ 1, 3, 0.3f, 0.0f, 0.3f, 0.3f })); // stereo of a mono input: mono

TEST (Processor, MonoToMonoLayoutProcesses)
{
    PassThroughHarness h (1, 1);
    h.prepare (44100.0, 32);
    auto b = h.constant (32, 0.25f);
    h.process (b);
    EXPECT_FLOAT_EQ (b.getSample (0, 31), 0.25f);
}

namespace
{
struct GainCase
{
    float inputVolume, outputVolume, expectedGain;
};
class Gains : public ::testing::TestWithParam<GainCase>
{
};
} // namespace

TEST_P (Gains, InputAndOutputLevelsScaleByTwiceTheirValue)
{
    const auto c = GetParam();
    PassThroughHarness h;
    h.set (HostIndex::inputVolume, c.inputVolume);
    h.set (HostIndex::outputVolume, c.outputVolume);
    h.prepare (48000.0, 128);
    auto b = h.constant (128, 0.1f, 0.1f);
    h.process (b);
    EXPECT_FLOAT_EQ (b.getSample (0, 127), 0.1f * c.expectedGain);
}

INSTANTIATE_TEST_SUITE_P (Processor, Gains,
                          ::testing::Values (GainCase{ 0.5f, 0.5f, 1.0f }, GainCase{ 1.0f, 0.5f, 2.0f },
                                             GainCase{ 0.0f, 0.5f, 0.0f }, GainCase{ 0.5f, 1.0f, 2.0f },
                                             GainCase{ 0.5f, 0.0f, 0.0f }, GainCase{ 1.0f, 1.0f, 4.0f }));

TEST (Processor, GainChangeRampsLinearlyAndLandsExactlyOnTarget)
{
    PassThroughHarness h (1, 1);
    h.prepare (48000.0, 512);
    h.set (HostIndex::outputVolume, 0.8f); // gain 1.0 -> 1.6 over N samples
    const int n = h.processor.getSignalChain().getFadeLength();
    ASSERT_EQ (n, 2048);

    std::vector<float> out;
    for (int block = 0; block < 5; ++block)
    {
        auto b = h.constant (512, 0.5f);
        h.process (b);
        for (int i = 0; i < 512; ++i)
            out.push_back (b.getSample (0, i));
    }
    const float target = 0.5f * 2.0f * 0.8f;
    EXPECT_NEAR (out[0], 0.5f + (target - 0.5f) / (float) n, 1e-6f);
    EXPECT_LT (out[(size_t) n - 2], out[(size_t) n - 1]);
    EXPECT_FLOAT_EQ (out[(size_t) n - 1], target);
    EXPECT_EQ (out[(size_t) n], out[(size_t) n - 1]); // on target after exactly N samples, and stays
    EXPECT_EQ (out.back(), out[(size_t) n - 1]);
    for (size_t i = 1; i < (size_t) n; ++i)
        ASSERT_GT (out[i], out[i - 1]);
}

namespace
{
struct RateBand
{
    double rate;
    int fadeLength;
};
class OnOffFade : public ::testing::TestWithParam<RateBand>
{
};
} // namespace

// The band limits are the rule's (34050, 68000, 136000 Hz), tested on both sides.
TEST_P (OnOffFade, SwitchingOffFadesOverTheBandLengthThenPassesBitExact)
{
    const auto c = GetParam();
    PassThroughHarness h (2, 2);
    h.set (HostIndex::outputVolume, 1.0f);    // wet = 2 x dry, so the mix is visible
    h.setChoice (HostIndex::inputChannel, 1); // the dry path selects the right input
    h.prepare (c.rate, 256);
    ASSERT_EQ (h.processor.getSignalChain().getFadeLength(), c.fadeLength);

    h.set (HostIndex::onBypass, 0.0f);
    std::vector<float> out;
    while ((int) out.size() < c.fadeLength + 256)
    {
        auto b = h.constant (256, 0.2f, 0.1f);
        h.process (b);
        for (int i = 0; i < 256; ++i)
            out.push_back (b.getSample (0, i));
    }
    // Mixed samples: from 2 x 0.1 down to the dry 0.1, reached exactly after N samples.
    EXPECT_GT (out[0], 0.1f);
    EXPECT_GT (out[(size_t) c.fadeLength - 2], 0.1f);
    EXPECT_EQ (out[(size_t) c.fadeLength - 1], 0.1f);

    // Then the raw input passes untouched, without channel selection.
    auto b = h.constant (256, 0.2f, 0.1f);
    const auto copy = b;
    h.process (b);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (b.getSample (ch, i), copy.getSample (ch, i));
    EXPECT_EQ (h.processor.getInputMeterLevel(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P (Processor, OnOffFade,
                          ::testing::Values (RateBand{ 22050.0, 1024 }, RateBand{ 34049.0, 1024 },
                                             RateBand{ 34050.0, 2048 }, RateBand{ 44100.0, 2048 },
                                             RateBand{ 48000.0, 2048 }, RateBand{ 67999.0, 2048 },
                                             RateBand{ 68000.0, 4096 }, RateBand{ 96000.0, 4096 },
                                             RateBand{ 136000.0, 8192 }, RateBand{ 192000.0, 8192 },
                                             RateBand{ 384000.0, 8192 }));

TEST (Processor, SwitchedOffCopiesAMonoInputToBothOutputs)
{
    PassThroughHarness h (1, 2);
    h.set (HostIndex::onBypass, 0.0f);
    h.prepare (48000.0, 64);
    auto b = h.constant (64, 0.4f);
    b.setSample (1, 0, 0.9f); // stale data in the output-only channel
    h.process (b);
    for (int i = 0; i < 64; ++i)
    {
        ASSERT_EQ (b.getSample (0, i), 0.4f);
        ASSERT_EQ (b.getSample (1, i), 0.4f);
    }
}

TEST (Processor, OnOffSwitchIsOnFromOneHalf)
{
    for (auto [value, on] : { std::pair{ 0.49f, false }, std::pair{ 0.5f, true }, std::pair{ 0.51f, true } })
    {
        PassThroughHarness h (1, 1);
        h.set (HostIndex::outputVolume, 1.0f);
        h.set (HostIndex::onBypass, value);
        h.prepare (48000.0, 16);
        auto b = h.constant (16, 0.25f);
        h.process (b);
        EXPECT_EQ (b.getSample (0, 15), on ? 0.5f : 0.25f) << "onBypass " << value;
    }
}

TEST (Processor, SuspendedProcessingOutputsSilence)
{
    PassThroughHarness h;
    h.prepare (48000.0, 32);
    h.processor.suspendProcessing (true);
    auto b = h.constant (32, 0.5f, 0.5f);
    h.process (b);
    EXPECT_EQ (b.getMagnitude (0, 32), 0.0f);
    h.processor.suspendProcessing (false);
}

TEST (Processor, UnpreparedPassesAudioUnchanged)
{
    PassThroughHarness h;
    auto b = h.constant (32, 0.5f, 0.25f);
    h.process (b);
    EXPECT_EQ (b.getSample (0, 3), 0.5f);
    EXPECT_EQ (b.getSample (1, 3), 0.25f);
}

TEST (Processor, ClipIndicatorHoldsForAboutOneSecondOfPreparedBlocks)
{
    PassThroughHarness h (1, 1);
    h.set (HostIndex::outputVolume, 1.0f); // x2: one sample of 1.2 at the output
    h.prepare (48000.0, 4800);             // 0.1 s blocks
    auto loud = h.constant (4800, 0.0f);
    loud.setSample (0, 100, 0.6f);

    h.process (loud);
    EXPECT_EQ (h.processor.getClipIndicator(), 1.0f);
    int litBlocks = 1;
    for (int i = 0; i < 20; ++i)
    {
        auto quiet = h.constant (4800, 0.0f);
        h.process (quiet);
        if (h.processor.getClipIndicator() == 0.0f)
            break;
        ++litBlocks;
    }
    EXPECT_GE (litBlocks, 10);
    EXPECT_LE (litBlocks, 11);
}

TEST (Processor, ClipIndicatorStaysDarkWhileTheLimiterIsOn)
{
    PassThroughHarness h (1, 1);
    h.set (HostIndex::limiterOn, 1.0f);
    h.set (HostIndex::outputVolume, 1.0f);
    h.prepare (48000.0, 256);
    auto loud = h.constant (256, 0.9f);
    h.process (loud);
    EXPECT_EQ (h.processor.getClipIndicator(), 0.0f);

    // The clip was seen: switching the limiter off shows it.
    h.set (HostIndex::limiterOn, 0.0f);
    auto quiet = h.constant (256, 0.0f);
    h.process (quiet);
    EXPECT_EQ (h.processor.getClipIndicator(), 1.0f);
}

TEST (Processor, BlockOfZeroSamplesStillAdvancesTheClipTimer)
{
    PassThroughHarness h (1, 1);
    h.set (HostIndex::outputVolume, 1.0f);
    h.prepare (48000.0, 24000); // half-second blocks
    auto loud = h.constant (24000, 0.9f);
    h.process (loud);
    juce::AudioBuffer<float> empty (1, 0);
    h.process (empty);
    h.process (empty);
    EXPECT_EQ (h.processor.getClipIndicator(), 0.0f);
}

// prepare(1024), prepare(256), a 300-sample block, prepare(1024): the work buffers must
// always hold the block in hand (AddressSanitizer watches the writes).
TEST (Processor, WorkBuffersFollowEveryPrepareAndLongBlockSequence)
{
    PassThroughHarness h;
    h.prepare (48000.0, 1024);
    h.prepare (48000.0, 256);
    auto b300 = h.constant (300, 0.1f, 0.1f);
    h.process (b300);
    EXPECT_GE (h.processor.getSignalChain().getWorkBufferCapacity(), 300);
    h.prepare (48000.0, 1024);
    EXPECT_GE (h.processor.getSignalChain().getWorkBufferCapacity(), 1024);
    auto b1024 = h.constant (1024, 0.1f, 0.1f);
    h.process (b1024);
    auto b5000 = h.constant (5000, 0.1f, 0.1f); // longer than anything announced
    h.process (b5000);
    EXPECT_FLOAT_EQ (b5000.getSample (0, 4999), 0.1f);
}
