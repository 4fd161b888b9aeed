// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/common/SharedValue.h"

#include <algorithm>
#include <array>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Small stages of the signal chain that are not modules: the level followers behind the
// input meter and the amplifier's level, and the clip light. The audio thread runs them; the
// levels they publish are SharedValues any thread may read.

// Level followers and fade weights snap to zero below these, keeping denormals out.
constexpr float followerSilenceFloor = 2.0e-8f;

// A peak level that jumps to each new peak (limited to a ceiling) and otherwise falls by a
// fixed factor per sample; below its resting level it rests there (the input meter rests at
// 0, the amplifier's level at 0.2 while the amplifier is on).
//
// Only a display reads it, so it runs a chunk of samples at a time rather than as a serial
// recurrence: each sample's peak is weighted by how far it has fallen by the chunk's end, and
// the level carried in falls by the chunk's length at once. The level at each chunk's end is
// the largest fallen peak, which is within one sample's fall of the per-sample recurrence.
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
        float w = 1.0f;
        for (int j = chunk - 1; j >= 0; --j)
        {
            fallen[(size_t) j] = w;
            w *= decay;
        }
    }

    void snap (float value) noexcept { level.set (value); }
    float get() const noexcept { return level.get(); }

    /** Follows the louder of the two channels (right may be null). */
    void follow (const float* left, const float* right, int numSamples) noexcept
    {
        const float floor = std::max (rest, followerSilenceFloor);
        float l = level.get();
        for (int start = 0; start < numSamples; start += chunk)
        {
            const int n = std::min (chunk, numSamples - start);
            const float* weights = fallen.data() + (chunk - n); // the last sample's weight is 1
            const float peak = right != nullptr ? chunkPeak<true> (left + start, right + start, weights, n)
                                                : chunkPeak<false> (left + start, nullptr, weights, n);
            l = std::max (l * (weights[0] * decay), peak);
            if (l < floor)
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
    static constexpr int chunk = 64;

    // The largest weighted peak of n samples, four at a time in two independent maxima where
    // the processor has SSE. A NaN sample reads as the ceiling.
    template <bool twoChannels>
    float chunkPeak (const float* left, const float* right, const float* weights, int n) const noexcept
    {
        int i = 0;
        float peak = 0.0f;
#if defined(__SSE2__)
        const __m128 top = _mm_set1_ps (ceiling);
        const __m128 magnitude = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
        auto weighted4 = [&] (int at)
        {
            __m128 p = _mm_and_ps (_mm_loadu_ps (left + at), magnitude);
            if constexpr (twoChannels)
                p = _mm_max_ps (_mm_and_ps (_mm_loadu_ps (right + at), magnitude),
                                p); // a NaN right is passed over
            return _mm_mul_ps (_mm_min_ps (p, top), _mm_loadu_ps (weights + at)); // NaN: the ceiling
        };
        __m128 even = _mm_setzero_ps(), odd = _mm_setzero_ps();
        for (; i + 8 <= n; i += 8)
        {
            even = _mm_max_ps (weighted4 (i), even);
            odd = _mm_max_ps (weighted4 (i + 4), odd);
        }
        alignas (16) float lanes[4];
        _mm_store_ps (lanes, _mm_max_ps (even, odd));
        peak = std::max (std::max (lanes[0], lanes[1]), std::max (lanes[2], lanes[3]));
#endif
        for (; i < n; ++i)
        {
            float p = std::abs (left[i]);
            if constexpr (twoChannels)
                p = std::max (p, std::abs (right[i]));
            peak = std::max (peak, std::min (ceiling, p) * weights[i]);
        }
        return peak;
    }

    float ceiling, rest;
    float decay = 0.0f;
    std::array<float, chunk> fallen{}; // decay^(chunk - 1 - j) for the chunk's sample j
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
