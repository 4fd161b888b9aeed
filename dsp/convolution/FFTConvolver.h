#pragma once

#include "dsp/convolution/RealFFT.h"

// Uniformly partitioned overlap-add FFT convolution of one channel or a left/right pair,
// one sample per call, with a frequency-domain delay line. The impulse segment is P
// partitions of H = N/2 taps; the latency is exactly H samples, so a segment loaded from
// offset H of an impulse applies those taps at their natural delay.
//
// The delay line is a ring of R spectra: each input block's product with partition k is
// written k(k+3)/2 slots ahead and read back k blocks later, so every block's output is
// the sum over k of (input block b - k) x (partition k). R must be a power of two above
// (P - 1)(P + 2)/2.
//
// Impulse slots: the spectra of a loaded impulse live in one of numSlots slots. A builder
// loads a slot that the audio thread is not using; the audio thread switches to it with
// commitPartitions(). Input blocks already in the ring keep the products with the impulse
// they met, so a switch needs no crossfade. Which slot is free is the owner's business
// (see ConvolutionSet and SlotHandover).
//
// Threads: load*Partitions() on one builder thread at a time, never the audio thread;
// everything else on the audio thread (or while it does not process).
class FFTConvolver
{
public:
    static constexpr int numSlots = 3;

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
    /** Zeroes the delay line, the overlap-add buffers and the input, and deactivates the
        impulse. Slots are left to their builders. */
    void clear() noexcept;

    /** Builder side: transforms impulse[offset .. offset + P x H - 1] into slot. */
    void loadLeftPartitions (const float* impulse, int offset, int slot);
    void loadRightPartitions (const float* impulse, int offset, int slot);

    /** Audio side: every later block uses the impulse in slot (both channels). */
    void commitPartitions (int slot) noexcept;
    /** Audio side: later blocks use no impulse (silence). */
    void deactivate() noexcept { activeSlot = -1; }

    /** Convolves one sample in place. */
    inline void processSampleMono (float* sample) noexcept
    {
        if (outputPosition >= fftSize)
            outputPosition = 0;
        if (inputCount >= halfSize)
            processBlock (1);
        left.input[inputCount++] = *sample;
        *sample = left.accumulator[outputPosition++];
    }

    /** Convolves one sample of each channel in place, each with its own impulse. */
    inline void processSampleStereo (float* l, float* r) noexcept
    {
        if (outputPosition >= fftSize)
            outputPosition = 0;
        if (inputCount >= halfSize)
            processBlock (2);
        left.input[inputCount] = *l;
        right.input[inputCount++] = *r;
        *l = left.accumulator[outputPosition];
        *r = right.accumulator[outputPosition++];
    }

    void processBlockMono (float* samples, int numSamples) noexcept;
    void processBlockStereo (float* l, float* r, int numSamples) noexcept;

    /** product = a x b, bin by bin, in the RealFFT layout. */
    static void multiplySpectra (const float* a, const float* b, float* product, int numBins) noexcept;

private:
    struct Channel
    {
        float* slotSpectra = nullptr; // numSlots x P spectra
        float* ring = nullptr;        // R spectra
        float* accumulator = nullptr; // N
        float* input = nullptr;       // N; the last H stay zero between blocks
        float* inputSpectrum = nullptr;
        float* summedSpectrum = nullptr;
    };

    void allocateChannel (Channel& channel);
    static void releaseChannel (Channel& channel) noexcept;
    void clearChannel (Channel& channel) noexcept;
    void loadPartitions (Channel& channel, const float* impulse, int offset, int slot);
    void processBlock (int numChannels) noexcept;
    void convolveBlock (Channel& channel) noexcept;

    const int numPartitions, fftSize, ringLength, halfSize;
    RealFFT fft;
    const int spectrumSize, numBins;
    const float inverseScale;

    Channel left, right;
    float* loaderPartition = nullptr; // builder scratch: one zero-padded partition

    int activeSlot = -1;
    int ringPosition = 0;
    int outputPosition = 0;
    int inputCount = 0;
};
