// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/ChainStages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// The meter's level as a per-sample recurrence: a new peak is taken at once, otherwise the
// level falls by one factor per sample and rests below its floor.
struct ReferenceFollower
{
    float ceiling, rest, decay, level;

    void follow (const float* left, const float* right, int n)
    {
        const float floor = std::max (rest, followerSilenceFloor);
        for (int i = 0; i < n; ++i)
        {
            float peak = std::abs (left[i]);
            if (right != nullptr)
                peak = std::max (peak, std::abs (right[i]));
            peak = std::min (ceiling, peak);
            if (peak > level)
                level = peak;
            else if ((level *= decay) < floor)
                level = rest;
        }
    }
};

// A plucked note that dies away, then silence long enough for the level to come to rest.
float pluck (int i, int channel)
{
    if (i >= 30000)
        return 0.0f;
    return (channel == 0 ? 1.3f : 0.9f) * std::exp (-i / 4000.0f)
           * std::sin (0.031f * (float) i + (float) channel);
}
} // namespace

// Chunk by chunk, the level at every block's end stays within one sample's fall of the
// per-sample recurrence, for the input meter (rest 0) and the amplifier's level (rest 0.2),
// mono and stereo, at block sizes that do and do not divide into chunks.
TEST (PeakFollower, StaysWithinOneSamplesFallOfThePerSampleLevel)
{
    constexpr float rate = 48000.0f, seconds = 0.2f;
    // The recurrence rounds once per sample, the chunks once per chunk: over seconds of fall
    // the two drift apart by far less than a display shows (0.01 dB).
    constexpr float rounding = 1.0e-3f;
    struct Case
    {
        float ceiling, rest;
        bool stereo;
        int block;
    };
    for (const Case c :
         { Case{ 2.0f, 0.0f, false, 512 }, Case{ 2.0f, 0.0f, true, 512 }, Case{ 2.0f, 0.0f, false, 100 },
           Case{ 1.0f, 0.2f, false, 64 }, Case{ 1.0f, 0.2f, true, 37 }, Case{ 2.0f, 0.0f, true, 1 } })
    {
        SCOPED_TRACE (testing::Message() << "ceiling " << c.ceiling << ", rest " << c.rest << ", stereo "
                                         << c.stereo << ", block " << c.block);
        PeakFollower follower (c.ceiling, c.rest);
        follower.setTimeConstant (seconds, rate);
        follower.snap (c.rest);
        const float decay = std::exp (-1.0f / (seconds * rate));
        ReferenceFollower reference{ c.ceiling, c.rest, decay, c.rest };

        std::vector<float> left ((size_t) c.block), right ((size_t) c.block);
        bool reachedRest = false;
        for (int start = 0; start < 5 * 48000; start += c.block)
        {
            for (int i = 0; i < c.block; ++i)
            {
                left[(size_t) i] = pluck (start + i, 0);
                right[(size_t) i] = pluck (start + i, 1);
            }
            const float* r = c.stereo ? right.data() : nullptr;
            follower.follow (left.data(), r, c.block);
            reference.follow (left.data(), r, c.block);
            const float ours = follower.get(), theirs = reference.level;
            EXPECT_GE (ours, theirs * (1.0f - rounding)) << "at " << start;
            EXPECT_LE (ours, theirs / decay * (1.0f + rounding)) << "at " << start;
            reachedRest = reachedRest || ours == c.rest;
        }
        EXPECT_TRUE (reachedRest) << "the level comes to rest after the note";
        EXPECT_EQ (follower.get(), c.rest);
    }
}

// A sample above the ceiling, or a NaN, reads as the ceiling; the level is never NaN.
TEST (PeakFollower, LoudAndNaNSamplesReadAsTheCeiling)
{
    for (const float loud :
         { 5.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() })
    {
        SCOPED_TRACE (loud);
        PeakFollower follower (2.0f, 0.0f);
        follower.setTimeConstant (0.2f, 48000.0f);
        std::vector<float> block (64, 0.1f);
        block[63] = loud;
        follower.follow (block.data(), nullptr, 64);
        EXPECT_EQ (follower.get(), 2.0f);
    }
}
