#pragma once

#include "dsp/convolution/RealFFT.h"

// Uniformly partitioned overlap-add FFT convolution of one channel or a left/right pair,
// one sample per call, with a frequency-domain delay line. The impulse segment is P
// partitions of H = N/2 taps; the latency is exactly H samples, so a segment loaded from
// offset H of an impulse applies those taps at their natural delay.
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
// Threads: load*Partitions() on one builder thread at a time, never the audio thread;
// everything else on the audio thread (or while it does not process).
class FFTConvolver
{
public:
    static constexpr int numSlots = 4;

    /** Allocates everything; no impulse is active, so the output is silent. */
    FFTConvolver (int partitions, int fftSize, int ringLength);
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

    /** Builder side: transforms impulse[offset .. offset + P x H - 1] into slot. */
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

    /** product = a x b, bin by bin, in the RealFFT layout. */
    static void multiplySpectra (const float* a, const float* b, float* product, int numBins) noexcept;

private:
    struct Channel
    {
        float* slotSpectra = nullptr;    // numSlots x P spectra
        float* inputSpectra = nullptr;   // R spectra of past input blocks
        float* accumulator[2] = {};      // N per lane
        float* input = nullptr;          // N; the last H stay zero between blocks
        float* summedSpectrum = nullptr; // scratch
        float* blockOutput = nullptr;    // scratch: N
    };

    inline void advance (int numChannels) noexcept
    {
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
    void convolveBlock (Channel& channel, int slot, int block) noexcept;
    void overlapAdd (Channel& channel, int lane, int position) noexcept;
    void rebuildLane (Channel& channel, int lane) noexcept;

    const int numPartitions, fftSize, ringLength, halfSize;
    RealFFT fft;
    const int spectrumSize, numBins;
    const float inverseScale;

    Channel left, right;
    float* loaderPartition = nullptr; // builder scratch: one zero-padded partition

    int laneSlot[2] = { -1, -1 }; // the impulse slot each lane convolves with, -1 for none
    int current = 0;
    bool crossfading = false;
    int blockCount = 0; // input blocks transformed so far: the next goes to this ring index
    int outputPosition = 0;
    int inputCount = 0;
};
