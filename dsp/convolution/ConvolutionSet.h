// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/common/CounterFade.h"
#include "dsp/common/SlotHandover.h"
#include "dsp/convolution/FFTConvolver.h"

#include <array>
#include <atomic>
#include <memory>

// Zero-latency convolution with an impulse of up to 4096 taps (below 68 kHz) or 8192 taps
// (from 68 kHz up): a direct-form head for the first taps and two partitioned FFT stages
// whose segments start exactly at their own latency.
//
//   rate band      head taps   stage 1 (FFT, taps)   stage 2 (FFT, taps)   taps in all
//   below 68 kHz   0..63       128: 64..511          1024: 512..4095       4096
//   otherwise      0..127      256: 128..1023        2048: 1024..8191      8192
//
// The output is 0.2 x the convolution (headroom for long, loud impulses). Taps are kept
// finite and within +-maxTapMagnitude, so any finite input within a sane range gives a finite
// output, whatever impulse a builder stages.
//
// Hand-over: a builder thread stage()s a new impulse beside the one in use and publish()es
// it; the audio thread calls takeOver() at the start of a block. The first impulse after a
// reset applies at once; a later one crossfades from the impulse in use over the fade length
// of the rate band: both run side by side, each convolving the whole input history, so a
// change of impulse (a microphone dragged across the cabinet, a polarity switch) is as
// smooth as a crossfade of two steady signals. An impulse published during a crossfade waits
// for it to end (the newest wins). See SlotHandover for the slot rules: no lock, no waiting
// on either side.
//
// Whole blocks: where a call holds a whole block of stage 2 (8 x the head length) starting on
// its block boundary, as calls of the size the host prepared for usually do at 48 kHz with
// 512 samples, that block goes through stage 2 alone, whose leading partition carries the
// head's and stage 1's taps: one transform each way instead of the head's direct sums and
// eight of stage 1's blocks. Stage 1 then falls behind; the next call that needs it catches up
// from the input kept here. Both ways give the convolution to single-precision rounding, so
// the output's bits depend on whether blocks go the one way or the other, not otherwise on
// how the host splits the signal.
//
// Stereo after mono: the first stereo block after mono ones gives the right channel the
// left's history, so a channel that starts as a copy of the left goes on without a jump.
//
// Threads:
//   - setSampleRate(), reset(), clearState(): while the audio thread does not process.
//     A builder may be running meanwhile; an impulse it built for another rate band is
//     taken over as silence, so the owner rebuilds after a band change.
//   - stage(), publish(), getImpulseLength(): one builder thread at a time (the owner
//     serialises them), never the audio thread.
//   - takeOver(), isCrossfading(), processMono(), processStereo(): the audio thread.
class ConvolutionSet
{
public:
    static constexpr int maxImpulseLength = 8192;
    static constexpr float outputGain = 0.2f;
    static constexpr double lowRateLimit = 68000.0;
    static constexpr float maxTapMagnitude = 1000.0f;

    /** Allocates the four stages and all buffers; silent until an impulse is taken over. */
    ConvolutionSet();
    ~ConvolutionSet();

    ConvolutionSet (const ConvolutionSet&) = delete;
    ConvolutionSet& operator= (const ConvolutionSet&) = delete;

    /** Chooses the pair of stages, the impulse length and the crossfade length for the rate. */
    void setSampleRate (double rate) noexcept;
    bool isLowRate() const noexcept { return lowRate.load (std::memory_order_acquire); }

    /** Taps an impulse built now may use at the current rate: 4096 or 8192. */
    int getImpulseLength() const noexcept { return impulseLengthFor (isLowRate()); }

    /** Zeroes the input histories of the direct head. */
    void clearState() noexcept;

    /** clearState(), empties the stages and silences the impulse in use (and any
        crossfade). An impulse published and not yet taken stays pending, and applies at
        once when taken. */
    void reset() noexcept;

    /** Builder: prepares an impulse (length taps, zero-padded or truncated to
        getImpulseLength()) beside the one in use. right == nullptr uses left for both. */
    void stage (const float* left, const float* right, int length);

    /** Builder: hands the staged impulse to the audio thread. */
    void publish() noexcept { handover.publish(); }

    /** True while a published impulse waits for the audio thread. Any thread. */
    bool hasPendingImpulse() const noexcept { return handover.hasPending(); }

    /** Audio thread, at block start: takes the newest published impulse over, crossfading
        from the one in use unless crossfade is false (the owner's output is not heard).
        Returns true when it did; false also while a crossfade runs. */
    bool takeOver (bool crossfade = true) noexcept;

    /** Audio thread: true while an old impulse fades out against a new one. */
    bool isCrossfading() const noexcept { return fading; }

    /** Audio thread: convolves a block in place (left impulse). */
    void processMono (float* samples, int numSamples) noexcept;

    /** Audio thread: convolves both channels in place, each with its own impulse. */
    void processStereo (float* left, float* right, int numSamples) noexcept;

private:
    static constexpr int maxHeadLength = 128;

    struct Pair
    {
        std::unique_ptr<FFTConvolver> first, second;
    };

    struct SlotInfo
    {
        bool lowRate = true;
        alignas (64) float headLeft[maxHeadLength]{}; // taps reversed: [L - 1 - k] = tap k
        alignas (64) float headRight[maxHeadLength]{};
    };

    static int impulseLengthFor (bool low) noexcept { return low ? 4096 : 8192; }
    static int headLengthFor (bool low) noexcept { return low ? 64 : 128; }
    Pair& pairFor (bool low) noexcept { return low ? shortPair : longPair; }

    Pair shortPair, longPair;
    SlotHandover handover;
    std::array<SlotInfo, SlotHandover::numSlots> slots;

    // Builder side.
    std::unique_ptr<float[]> buildLeft, buildRight;
    std::atomic<bool> lowRate{ true };

    // Audio side.
    void finishCrossfade() noexcept;
    void mirrorLeftToRight() noexcept;
    int nextRunLength (FFTConvolver& first, FFTConvolver& second, int remaining) const noexcept;
    bool takesWholeBlock (FFTConvolver& second, int remaining) const noexcept;
    void keepWholeBlockInput (const float* x, float* line, float* history, int block, int length) noexcept;
    void catchUpFirstStage() noexcept;

    // The last L - 1 inputs of each channel, oldest first, then room for a run of up to
    // maxRun new ones (rounded up to whole groups of the head's inner loop).
    static constexpr int maxRun = maxHeadLength;
    static constexpr int lineLength = maxHeadLength + maxRun + 32;
    alignas (64) float lineLeft[lineLength]{};
    alignas (64) float lineRight[lineLength]{};
    alignas (64) float silentHead[maxHeadLength]{};
    // The last whole block of each channel that went through stage 2 alone, for stage 1 to
    // catch up from; skipped counts the samples stage 1 has not seen (on skippedChannels).
    static constexpr int maxWholeBlock = 8 * maxHeadLength;
    alignas (64) float wholeBlockLeft[maxWholeBlock]{};
    alignas (64) float wholeBlockRight[maxWholeBlock]{};
    int skipped = 0;
    int skippedChannels = 2;
    // Per-run scratch: the two stages' outputs (left, right) and the head's (the incoming
    // head's in a fade). During a stereo fade the first two hold the right's heads instead.
    // The head may write up to 31 values past a run.
    alignas (64) float firstOut[maxRun + 32]{};
    alignas (64) float secondOut[maxRun + 32]{};
    alignas (64) float rightFirstOut[maxRun]{};
    alignas (64) float rightSecondOut[maxRun]{};
    alignas (64) float headOut[maxRun + 32]{};
    alignas (64) float incomingHeadOut[maxRun + 32]{};
    const float* headLeft = silentHead;
    const float* headRight = silentHead;
    const float* incomingHeadLeft = silentHead; // during a crossfade: the new impulse's taps
    const float* incomingHeadRight = silentHead;
    CounterFade fade; // the new impulse's gain during a crossfade
    bool fading = false;
    bool hasImpulse = false; // an impulse is in use (a new one crossfades from it)
    bool lastWasStereo = false;
    bool processingLowRate = true;
};
