// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/common/CounterFade.h"
#include "dsp/common/FadeLength.h"
#include "dsp/common/WorkBuffer.h"

#include <algorithm>
#include <atomic>

// The on/off crossfade shared by the effect modules. The effect runs on the block in place;
// during a fade its output is mixed against a dry copy of the input, the wet gain (a
// CounterFade) moving by 1/N per sample frame. A fade from a steady state mixes N + 1 samples, the first at
// the old gains and the last at the new ones. While off the effect does not run, so its inner state waits
// where it was.
//
// Threads: the on value and the fade request are atomics that any thread may set; the
// fade itself (state, gains, buffers) belongs to the audio thread, which takes a request
// over at the start of its next block. commit() and allocate() run while no block is
// processed (preparation, synchronisation).
class BypassCrossfade
{
public:
    enum State
    {
        Off = 0,
        FadeIn = 1,
        On = 2,
        FadeOut = 3
    };

    /** The decoded on/off value; any thread. */
    void setOn (bool shouldBeOn) noexcept { on.store (shouldBeOn, std::memory_order_release); }
    bool isOn() const noexcept { return on.load (std::memory_order_acquire); }

    /** Asks for a fade towards the current on value; any thread. The audio thread starts it
        at its next block, turning back from where a running fade stands. */
    void requestUpdate() noexcept { requested.store (isOn(), std::memory_order_release); }

    /** Takes the on value as it is, without a fade, and sizes the fade for the rate. */
    void commit (double sampleRate) noexcept
    {
        const bool nowOn = isOn();
        requested.store (nowOn, std::memory_order_release);
        appliedOn = nowOn;
        state = nowOn ? On : Off;
        fade.setLength (fadeLengthForRate (sampleRate));
        fade.setWet (nowOn);
    }

    /** Sizes the two dry buffers (the module's work buffers). */
    void allocate (int numSamples, bool reallocate)
    {
        dryLeft.allocate (numSamples, reallocate);
        dryRight.allocate (numSamples, reallocate);
    }

    /** Runs effect (float* samples, int n) on a mono block with the crossfade around it.
        The caller has sized the buffers for n. */
    template <typename Effect>
    void processMono (float* samples, int numSamples, Effect&& effect)
    {
        takeRequest();
        if (state == On)
        {
            effect (samples, numSamples);
            return;
        }
        if (state == Off)
            return;

        const int n = samplesToRun (numSamples);
        float* dry = dryLeft.get();
        std::copy (samples, samples + n, dry);
        effect (samples, n);
        for (int i = 0; i < n; ++i)
        {
            const float wet = wetGain();
            samples[i] = wet * samples[i] + (1.0f - wet) * dry[i];
            step();
        }
    }

    /** Runs effect (float* left, float* right, int n) on a stereo block, one gain step per
        sample frame. */
    template <typename Effect>
    void processStereo (float* left, float* right, int numSamples, Effect&& effect)
    {
        takeRequest();
        if (state == On)
        {
            effect (left, right, numSamples);
            return;
        }
        if (state == Off)
            return;

        const int n = samplesToRun (numSamples);
        float* dl = dryLeft.get();
        float* dr = dryRight.get();
        std::copy (left, left + n, dl);
        std::copy (right, right + n, dr);
        effect (left, right, n);
        for (int i = 0; i < n; ++i)
        {
            const float wet = wetGain();
            left[i] = wet * left[i] + (1.0f - wet) * dl[i];
            right[i] = wet * right[i] + (1.0f - wet) * dr[i];
            step();
        }
    }

    State getState() const noexcept { return (State) state; }
    int getFadeLength() const noexcept { return fade.getLength(); }
    float wetGain() const noexcept { return fade.wet(); }
    int getCapacity() const noexcept { return dryLeft.getCapacity(); }

private:
    void takeRequest() noexcept
    {
        const bool wanted = requested.load (std::memory_order_acquire);
        if (wanted != appliedOn)
        {
            appliedOn = wanted;
            state = wanted ? FadeIn : FadeOut;
        }
    }

    // A fade out that ends inside the block runs the effect only up to its last mixed sample:
    // the rest of the block is the untouched input, and the effect's state stops where its
    // output stops being heard (whatever the block size).
    int samplesToRun (int numSamples) const noexcept
    {
        return state == FadeOut ? std::min (numSamples, fade.getPosition() + 1) : numSamples;
    }

    // The end of a fade is tested on the gain before the step, so the sample at the final
    // gain is still mixed before the state changes.
    void step() noexcept
    {
        if (state == FadeIn && !fade.stepUp())
            state = On;
        else if (state == FadeOut && !fade.stepDown())
            state = Off;
    }

    std::atomic<bool> on{ true };
    std::atomic<bool> requested{ true };
    bool appliedOn = true;
    int state = On;
    CounterFade fade{ 1024, true };
    WorkBuffer dryLeft, dryRight;
};
