#pragma once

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
// The output is 0.2 x the convolution (headroom for long, loud impulses).
//
// Hand-over: a builder thread stage()s a new impulse beside the one in use and publish()es
// it; the audio thread calls takeOver() at the start of a block and from then on uses the
// new head taps for the whole history and the new partitions from each stage's next block
// (input blocks already convolved keep the old impulse's tail, so there is no gap). See
// SlotHandover for the slot rules: no lock, no waiting on either side.
//
// Threads:
//   - setSampleRate(), reset(), clearState(): while the audio thread does not process.
//     A builder may be running meanwhile; an impulse it built for another rate band is
//     taken over as silence, so the owner rebuilds after a band change.
//   - stage(), publish(), getImpulseLength(): one builder thread at a time (the owner
//     serialises them), never the audio thread.
//   - takeOver(), processMono(), processStereo(): the audio thread.
class ConvolutionSet
{
public:
    static constexpr int maxImpulseLength = 8192;
    static constexpr float outputGain = 0.2f;
    static constexpr double lowRateLimit = 68000.0;

    /** Allocates the four stages and all buffers; silent until an impulse is taken over. */
    ConvolutionSet();
    ~ConvolutionSet();

    ConvolutionSet (const ConvolutionSet&) = delete;
    ConvolutionSet& operator= (const ConvolutionSet&) = delete;

    /** Chooses the pair of stages and the impulse length for the rate. */
    void setSampleRate (double rate) noexcept;
    bool isLowRate() const noexcept { return lowRate.load (std::memory_order_acquire); }

    /** Taps an impulse built now may use at the current rate: 4096 or 8192. */
    int getImpulseLength() const noexcept { return impulseLengthFor (isLowRate()); }

    /** Zeroes the input histories of the direct head. */
    void clearState() noexcept;

    /** clearState(), empties the stages and silences the impulse in use. An impulse
        published and not yet taken stays pending. */
    void reset() noexcept;

    /** Builder: prepares an impulse (length taps, zero-padded or truncated to
        getImpulseLength()) beside the one in use. right == nullptr uses left for both. */
    void stage (const float* left, const float* right, int length);

    /** Builder: hands the staged impulse to the audio thread. */
    void publish() noexcept { handover.publish(); }

    /** True while a published impulse waits for the audio thread. Any thread. */
    bool hasPendingImpulse() const noexcept { return handover.hasPending(); }

    /** Audio thread, at block start: takes the newest published impulse over. Returns true
        when it did. */
    bool takeOver() noexcept;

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
    alignas (64) float historyLeft[2 * maxHeadLength]{};  // each sample stored twice, L apart,
    alignas (64) float historyRight[2 * maxHeadLength]{}; // so the head reads one straight run
    alignas (64) float silentHead[maxHeadLength]{};
    const float* headLeft = silentHead;
    const float* headRight = silentHead;
    int headPosition = 0;
    bool processingLowRate = true;
};
