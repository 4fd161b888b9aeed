// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/convolution/RealFFT.h"

#include <algorithm>

// Uniformly partitioned overlap-add FFT convolution of one channel or a left/right pair,
// one sample per call (or a run of samples up to the next block), with a frequency-domain
// delay line. The impulse segment is P partitions of H = N/2 taps; the latency is exactly H
// samples, so a segment loaded from offset H of an impulse applies those taps at their
// natural delay.
//
// The delay line keeps the spectra of the last input blocks (a ring of R >= P + 1, a power
// of two); each block's output is the sum over k of (input block b - k) x (partition k),
// transformed back and overlap-added. Since the input is kept rather than its products with
// one impulse, a new impulse applies to the whole history at once: commitPartitions()
// rebuilds the output still to be read, so the convolver continues exactly as if the new
// impulse had always been in use.
//
// Crossfades: beginCrossfade() starts a second lane with another impulse (rebuilt the same
// way), both lanes run until endCrossfade(), and processSample*Crossfading() mixes them with
// the gain the owner gives per sample. Either lane's output is the exact convolution of the
// whole input with its impulse, so the mix is a plain crossfade of two steady signals.
//
// Impulse slots: the spectra of a loaded impulse live in one of numSlots slots. A builder
// loads a slot that the audio thread is not using; the audio thread switches to it. Which
// slot is free is the owner's business (see ConvolutionSet and SlotHandover).
//
// Spectra in the ring and the slots are kept split: the real parts of all bins, then the
// imaginary parts (each half padded to a multiple of eight bins), so the products over the
// partitions run as plain vector loops. Only the transforms see RealFFT's interleaved layout.
//
// Block path: built with a leading partition (the H taps before the segment), a convolver can
// also take a whole block of H samples at a block boundary and return its output at once,
// with no latency: one forward transform, P + 1 products, one inverse. The sum of the
// products over the whole history lands on this block and the next, so the second half is
// kept for the next block. The per-sample state is not kept up while blocks go this way; the
// first per-sample call (or commit, crossfade, copy) after them rebuilds it from the input
// spectra, which stay up to date.
//
// Threads: load*Partitions() on one builder thread at a time, never the audio thread;
// everything else on the audio thread (or while it does not process).
class FFTConvolver
{
public:
    static constexpr int numSlots = 4;
    static constexpr int maxPartitions = 16;

    /** Allocates everything (partitions <= maxPartitions, one less with a leading partition);
        no impulse is active, so the output is silent. */
    FFTConvolver (int partitions, int fftSize, int ringLength, bool leadingPartition = false);
    ~FFTConvolver();

    FFTConvolver (const FFTConvolver&) = delete;
    FFTConvolver& operator= (const FFTConvolver&) = delete;

    int getPartitionCount() const noexcept { return numPartitions; }
    int getFftSize() const noexcept { return fftSize; }
    /** The partition length, which is also the block length and the latency. */
    int getLatency() const noexcept { return halfSize; }
    /** Taps of one segment: P x H. The impulse passed to a load holds offset + this many. */
    int getSegmentLength() const noexcept { return numPartitions * halfSize; }

    /** Positions to zero, then clear(). */
    void reset() noexcept;
    /** Zeroes the input history, the overlap-add buffers and the input, and deactivates the
        impulse (and any crossfade). Slots are left to their builders. */
    void clear() noexcept;

    /** Builder side: transforms impulse[offset .. offset + P x H - 1] into slot, and with a
        leading partition impulse[offset - H .. offset - 1] too (offset >= H). */
    void loadLeftPartitions (const float* impulse, int offset, int slot);
    void loadRightPartitions (const float* impulse, int offset, int slot);

    /** Audio side: from the next sample on, the output is that of the impulse in slot (both
        channels), over the whole input history. Ends a crossfade. */
    void commitPartitions (int slot) noexcept;
    /** Audio side: later output is silent. */
    void deactivate() noexcept;
    bool isActive() const noexcept { return laneSlot[current] >= 0; }

    /** Audio side: runs the impulse in slot beside the one in use (see above). */
    void beginCrossfade (int slot) noexcept;
    /** Audio side: the crossfade's impulse becomes the only one. */
    void endCrossfade() noexcept;
    bool isCrossfading() const noexcept { return crossfading; }

    /** Audio side: the right channel takes over the left's history and pending output, so
        stereo processing after mono goes on as if the right had been fed the left's input. */
    void copyLeftToRight() noexcept;

    /** True between blocks: the next H samples may go through processBlockWithoutLatency(). */
    bool isAtBlockBoundary() const noexcept { return inputCount == 0 || inputCount >= halfSize; }

    /** Audio side, with a leading partition, an active impulse, outside a crossfade and at a
        block boundary: convolves H samples of each channel (inR, outR only for two) with the
        leading partition and the segment, with no latency, into out (which may be in). */
    void processBlockWithoutLatency (const float* inL, const float* inR, float* outL, float* outR,
                                     int numChannels) noexcept;

    /** Audio side, at a block boundary: numSamples (whole blocks) of input went elsewhere.
        The last of them are in history (historyLength >= min (numSamples, R x H), ending with
        the newest sample); later output is what feeding them here would have given. */
    void skipInput (const float* historyLeft, const float* historyRight, int historyLength, int numSamples,
                    int numChannels) noexcept;

    /** Convolves one sample in place (outside a crossfade). */
    inline void processSampleMono (float* sample) noexcept
    {
        advance (1);
        left.input[inputCount++] = *sample;
        *sample = left.accumulator[current][outputPosition++];
    }

    /** Convolves one sample of each channel in place, each with its own impulse. */
    inline void processSampleStereo (float* l, float* r) noexcept
    {
        advance (2);
        left.input[inputCount] = *l;
        right.input[inputCount++] = *r;
        *l = left.accumulator[current][outputPosition];
        *r = right.accumulator[current][outputPosition++];
    }

    /** During a crossfade: (1 - newGain) x the impulse in use + newGain x the new one. */
    inline void processSampleMonoCrossfading (float* sample, float newGain) noexcept
    {
        advance (1);
        left.input[inputCount++] = *sample;
        *sample = mix (left, outputPosition++, newGain);
    }

    inline void processSampleStereoCrossfading (float* l, float* r, float newGain) noexcept
    {
        advance (2);
        left.input[inputCount] = *l;
        right.input[inputCount++] = *r;
        *l = mix (left, outputPosition, newGain);
        *r = mix (right, outputPosition++, newGain);
    }

    void processBlockMono (float* samples, int numSamples) noexcept;
    void processBlockStereo (float* l, float* r, int numSamples) noexcept;

    /** Samples the next calls can take before a block is transformed (1..H). Outside a
        crossfade, a run of up to this many can go through processRunMono() /
        processRunStereo(), which give exactly what the per-sample calls give. */
    int getSamplesToNextBlock() const noexcept
    {
        return inputCount >= halfSize ? halfSize : halfSize - inputCount;
    }

    /** Convolves n <= getSamplesToNextBlock() samples of input into output (outside a
        crossfade). input and output may be the same buffer. */
    inline void processRunMono (const float* input, float* output, int n) noexcept
    {
        advance (1);
        std::copy (input, input + n, left.input + inputCount);
        std::copy (left.accumulator[current] + outputPosition, left.accumulator[current] + outputPosition + n,
                   output);
        inputCount += n;
        outputPosition += n;
    }

    inline void processRunStereo (const float* inL, const float* inR, float* outL, float* outR,
                                  int n) noexcept
    {
        advance (2);
        std::copy (inL, inL + n, left.input + inputCount);
        std::copy (inR, inR + n, right.input + inputCount);
        std::copy (left.accumulator[current] + outputPosition, left.accumulator[current] + outputPosition + n,
                   outL);
        std::copy (right.accumulator[current] + outputPosition,
                   right.accumulator[current] + outputPosition + n, outR);
        inputCount += n;
        outputPosition += n;
    }

    /** product = a x b, bin by bin, in the RealFFT layout. */
    static void multiplySpectra (const float* a, const float* b, float* product, int numBins) noexcept;

private:
    struct Channel
    {
        float* slotSpectra = nullptr;       // numSlots x P spectra
        float* inputSpectra = nullptr;      // R spectra of past input blocks
        float* accumulator[2] = {};         // N per lane
        float* input = nullptr;             // N; the last H stay zero between blocks
        float* blockOutput = nullptr;       // scratch: N
        float* transformSpectrum = nullptr; // scratch: an interleaved spectrum for the transforms
        float* carry = nullptr;             // block path: H outputs owed to the next block
        int usedPartitions[numSlots] = {};  // per slot: partitions up to the last non-zero tap
    };

    inline void advance (int numChannels) noexcept
    {
        if (blockPathChannels > 0)
            leaveBlockPath();
        if (outputPosition >= fftSize)
            outputPosition = 0;
        if (inputCount >= halfSize)
            processBlock (numChannels);
    }

    inline float mix (const Channel& channel, int position, float newGain) const noexcept
    {
        const float old = channel.accumulator[current][position];
        return old + newGain * (channel.accumulator[1 - current][position] - old);
    }

    void allocateChannel (Channel& channel);
    static void releaseChannel (Channel& channel) noexcept;
    void clearChannel (Channel& channel) noexcept;
    void loadPartitions (Channel& channel, const float* impulse, int offset, int slot);
    void processBlock (int numChannels) noexcept;
    int usedSegmentPartitions (const Channel& channel, int slot) const noexcept;
    void convolveBlock (Channel& channel, int slot, int block) noexcept;
    void overlapAdd (Channel& channel, int lane, int position) noexcept;
    void rebuildLane (Channel& channel, int lane) noexcept;
    void toSplit (const float* interleaved, float* split) const noexcept;
    void transformInput (Channel& channel) noexcept;
    void finishPendingInput (int numChannels) noexcept;
    void leaveBlockPath() noexcept;
    void sumWithLeading (Channel& channel, int block) noexcept;

    const int numPartitions, fftSize, ringLength, halfSize;
    const int leading; // 1 with a leading partition: slot spectra hold it before the segment's
    RealFFT fft;
    const int spectrumSize, numBins;
    const int splitBins; // bins per half of a split spectrum: spectrumSize / 2, a multiple of 8
    const float inverseScale;

    Channel left, right;
    float* loaderPartition = nullptr; // builder scratch: one zero-padded partition
    float* loaderSpectrum = nullptr;  // builder scratch: its interleaved spectrum

    int laneSlot[2] = { -1, -1 }; // the impulse slot each lane convolves with, -1 for none
    int current = 0;
    bool crossfading = false;
    int blockCount = 0; // input blocks transformed so far: the next goes to this ring index
    int outputPosition = 0;
    int inputCount = 0;
    int blockPathChannels = 0; // channels whose carry is valid; the accumulators are then stale
};
