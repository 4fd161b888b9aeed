#pragma once

#include "dsp/common/SharedValue.h"

#include <algorithm>
#include <cmath>

// Small stages of the signal chain that are not modules: the level followers behind the
// input meter and the amplifier's level, and the clip light. The audio thread runs them; the
// levels they publish are SharedValues any thread may read.

// Level followers and fade weights snap to zero below these, keeping denormals out.
constexpr float followerSilenceFloor = 2.0e-8f;

// A peak level that jumps to each new peak (limited to a ceiling) and otherwise falls by a
// fixed factor per sample; below its resting level it rests there (the input meter rests at
// 0, the amplifier's level at 0.2 while the amplifier is on).
class PeakFollower
{
public:
    PeakFollower (float ceilingIn, float restIn) noexcept
        : ceiling (ceilingIn)
        , rest (restIn)
    {
    }

    /** Decay with a time constant, as a factor per sample (computed in single precision). */
    void setTimeConstant (float seconds, float sampleRate) noexcept
    {
        decay = std::exp (-1.0f / (seconds * sampleRate));
    }

    void snap (float value) noexcept { level.set (value); }
    float get() const noexcept { return level.get(); }

    /** Follows the louder of the two channels sample by sample (right may be null). */
    void follow (const float* left, const float* right, int numSamples) noexcept
    {
        const float floor = std::max (rest, followerSilenceFloor);
        float l = level.get();
        for (int i = 0; i < numSamples; ++i)
        {
            float peak = std::abs (left[i]);
            if (right != nullptr)
                peak = std::max (peak, std::abs (right[i]));
            peak = std::min (ceiling, peak);
            if (peak > l)
                l = peak;
            else if ((l *= decay) < floor)
                l = rest;
        }
        level.set (l);
    }

    /** Falls for numSamples samples without input, to exactly 0 near silence. */
    void fall (int numSamples) noexcept
    {
        const float l = level.get() * std::pow (decay, (float) numSamples);
        level.set (l < followerSilenceFloor ? 0.0f : l);
    }

private:
    float ceiling, rest;
    float decay = 0.0f;
    SharedValue<float> level{ 0.0f };
};

// The clip light: lit while less than a second has passed since an output sample above full
// scale, never while the limiter is on. Time advances once per block by the duration of the
// *prepared* maximum block, not of the block itself: with shorter blocks the light holds
// longer than a second, which only makes a short overload easier to see, and the block's
// own length never enters the hold.
class ClipLight
{
public:
    void prepare (int maxBlockSize, float sampleRate) noexcept
    {
        blockDuration = (float) maxBlockSize / sampleRate;
    }

    /** Dark, with the hold run out. */
    void reset() noexcept
    {
        timeSinceClip = 1.0f;
        indicator.set (0.0f);
    }

    void clipped() noexcept { timeSinceClip = 0.0f; }

    /** Once per block, after the clip test. */
    void update (bool limiterOn) noexcept
    {
        if (limiterOn)
        {
            indicator.set (0.0f); // the hold does not run meanwhile
        }
        else if (timeSinceClip < holdSeconds)
        {
            timeSinceClip += blockDuration;
            indicator.set (1.0f);
        }
        else
        {
            indicator.set (0.0f);
        }
    }

    /** 1.0 while lit, else 0.0. */
    float get() const noexcept { return indicator.get(); }

private:
    static constexpr float holdSeconds = 1.0f;
    float timeSinceClip = 1.0f;
    float blockDuration = 0.0f;
    SharedValue<float> indicator{ 0.0f };
};
