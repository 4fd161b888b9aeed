// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/common/CounterFade.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Makes the output exact digital zero once its input has fallen silent, so that hosts that
// suspend plug-ins on silent output can. The chain's tails (filters, tube models, the power
// supply) decay for ever without reaching zero, and a tube model at its highest gain keeps a
// floor of its own near -160 dBFS, so two rules apply at the chain's end:
//
//   - a block whose every output sample lies below the threshold (-180 dBFS) is set to zero;
//   - once the input has been silent (below the threshold) for idleSeconds, whatever the
//     chain still puts out (by then far below -100 dBFS) fades to zero over the fade length
//     and stays there until the input returns.
//
// So the output is zero at most idleSeconds plus one fade after the input stops, usually
// within half a second. Audio thread only; prepare() while no block is processed.
class SilenceGate
{
public:
    /** -180 dBFS: 36 dB below the last bit of a 24-bit converter. */
    static constexpr float threshold = 1.0e-9f;
    static constexpr double idleSeconds = 1.0;

    void prepare (double sampleRate, int fadeLength) noexcept
    {
        idleLimit = (long long) (idleSeconds * sampleRate);
        fade.setLength (fadeLength);
        reset();
    }

    /** Opens the gate and forgets the silence so far. */
    void reset() noexcept
    {
        silentSamples = 0;
        fade.setWet (true);
    }

    /** output: the channels to gate in place; inputLeft, inputRight: the block's input (right
        null when the input is mono). */
    void process (float* const* output, int numChannels, const float* inputLeft, const float* inputRight,
                  int numSamples) noexcept
    {
        if (isBelowThreshold (inputLeft, numSamples)
            && (inputRight == nullptr || isBelowThreshold (inputRight, numSamples)))
        {
            silentSamples += numSamples;
        }
        else
        {
            reset();
            return snapQuietBlock (output, numChannels, numSamples);
        }

        if (silentSamples > idleLimit && fade.isFullyDry())
        {
            // The fade's last gain is 0: without a NaN or an infinity the block is all zeros.
            if (allBelow (output, numChannels, numSamples, std::numeric_limits<float>::infinity()))
                return clear (output, numChannels, numSamples);
            for (int ch = 0; ch < numChannels; ++ch)
                for (int i = 0; i < numSamples; ++i)
                    output[ch][i] *= 0.0f; // as the fade's last gain: a NaN stays a NaN
        }
        else if (silentSamples > idleLimit)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                const float gain = fade.wet();
                for (int ch = 0; ch < numChannels; ++ch)
                    output[ch][i] *= gain;
                fade.stepDown();
            }
        }
        snapQuietBlock (output, numChannels, numSamples);
    }

private:
    // Checked a run at a time, without a branch per sample, so the compiler vectorises it; a
    // loud block is still told from its first run. NaN counts as loud.
    static bool isBelowThreshold (const float* x, int n, float limit = threshold) noexcept
    {
        constexpr int run = 64;
        for (int start = 0; start < n; start += run)
        {
            const int end = std::min (n, start + run);
            int loud = 0;
            for (int i = start; i < end; ++i)
                loud |= !(std::abs (x[i]) < limit);
            if (loud != 0)
                return false;
        }
        return true;
    }

    static bool allBelow (float* const* channels, int numChannels, int numSamples, float limit) noexcept
    {
        for (int ch = 0; ch < numChannels; ++ch)
            if (!isBelowThreshold (channels[ch], numSamples, limit))
                return false;
        return true;
    }

    static void clear (float* const* channels, int numChannels, int numSamples) noexcept
    {
        for (int ch = 0; ch < numChannels; ++ch)
            std::fill (channels[ch], channels[ch] + numSamples, 0.0f);
    }

    static void snapQuietBlock (float* const* channels, int numChannels, int numSamples) noexcept
    {
        if (allBelow (channels, numChannels, numSamples, threshold))
            clear (channels, numChannels, numSamples);
    }

    CounterFade fade; // wet: the gate's gain
    long long silentSamples = 0;
    long long idleLimit = 48000;
};
