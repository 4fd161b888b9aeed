#include "dsp/convolution/FFTConvolver.h"

#include <algorithm>
#include <cassert>

FFTConvolver::FFTConvolver (int partitions, int fftSizeIn, int ringLengthIn)
    : numPartitions (partitions)
    , fftSize (fftSizeIn)
    , ringLength (ringLengthIn)
    , halfSize (fftSizeIn / 2)
    , fft (fftSizeIn)
    , spectrumSize (fft.getSpectrumSize())
    , numBins (fftSizeIn / 2 + 1)
    , inverseScale ((float) (1.0 / fftSizeIn))
{
    assert (partitions >= 1 && fftSizeIn >= 16);
    assert ((ringLengthIn & (ringLengthIn - 1)) == 0
            && ringLengthIn > (partitions - 1) * (partitions + 2) / 2);
    try
    {
        allocateChannel (left);
        allocateChannel (right);
        loaderPartition = RealFFT::allocate ((size_t) fftSize);
    }
    catch (...)
    {
        releaseChannel (left);
        releaseChannel (right);
        throw;
    }
    reset();
}

FFTConvolver::~FFTConvolver()
{
    releaseChannel (left);
    releaseChannel (right);
    RealFFT::release (loaderPartition);
}

void FFTConvolver::allocateChannel (Channel& channel)
{
    channel.slotSpectra =
        RealFFT::allocate ((size_t) numSlots * (size_t) numPartitions * (size_t) spectrumSize);
    channel.ring = RealFFT::allocate ((size_t) ringLength * (size_t) spectrumSize);
    channel.accumulator = RealFFT::allocate ((size_t) fftSize);
    channel.input = RealFFT::allocate ((size_t) fftSize);
    channel.inputSpectrum = RealFFT::allocate ((size_t) spectrumSize);
    channel.summedSpectrum = RealFFT::allocate ((size_t) spectrumSize);
}

void FFTConvolver::releaseChannel (Channel& channel) noexcept
{
    for (float** buffer : { &channel.slotSpectra, &channel.ring, &channel.accumulator, &channel.input,
                            &channel.inputSpectrum, &channel.summedSpectrum })
    {
        RealFFT::release (*buffer);
        *buffer = nullptr;
    }
}

void FFTConvolver::reset() noexcept
{
    ringPosition = 0;
    outputPosition = 0;
    inputCount = 0;
    clear();
}

void FFTConvolver::clearChannel (Channel& channel) noexcept
{
    std::fill (channel.ring, channel.ring + (size_t) ringLength * (size_t) spectrumSize, 0.0f);
    std::fill (channel.accumulator, channel.accumulator + fftSize, 0.0f);
    std::fill (channel.input, channel.input + fftSize, 0.0f);
    std::fill (channel.inputSpectrum, channel.inputSpectrum + spectrumSize, 0.0f);
    std::fill (channel.summedSpectrum, channel.summedSpectrum + spectrumSize, 0.0f);
}

void FFTConvolver::clear() noexcept
{
    clearChannel (left);
    clearChannel (right);
    activeSlot = -1;
}

void FFTConvolver::loadPartitions (Channel& channel, const float* impulse, int offset, int slot)
{
    assert (slot >= 0 && slot < numSlots);
    float* spectra = channel.slotSpectra + (size_t) slot * (size_t) numPartitions * (size_t) spectrumSize;
    for (int i = 0; i < numPartitions; ++i)
    {
        const float* segment = impulse + offset + i * halfSize;
        std::copy (segment, segment + halfSize, loaderPartition); // the upper half stays zero
        fft.forward (loaderPartition, spectra + (size_t) i * (size_t) spectrumSize);
    }
}

void FFTConvolver::loadLeftPartitions (const float* impulse, int offset, int slot)
{
    loadPartitions (left, impulse, offset, slot);
}

void FFTConvolver::loadRightPartitions (const float* impulse, int offset, int slot)
{
    loadPartitions (right, impulse, offset, slot);
}

void FFTConvolver::commitPartitions (int slot) noexcept
{
    assert (slot >= 0 && slot < numSlots);
    activeSlot = slot;
}

void FFTConvolver::multiplySpectra (const float* a, const float* b, float* product, int numBinsIn) noexcept
{
    // DC and Nyquist carry a zero imaginary part, so one formula covers every bin.
    for (int k = 0; k < numBinsIn; ++k)
    {
        const float ar = a[2 * k], ai = a[2 * k + 1];
        const float br = b[2 * k], bi = b[2 * k + 1];
        product[2 * k] = ar * br - ai * bi;
        product[2 * k + 1] = ai * br + ar * bi;
    }
}

void FFTConvolver::convolveBlock (Channel& channel) noexcept
{
    const int mask = ringLength - 1;
    const size_t stride = (size_t) spectrumSize;
    const int numFloats = 2 * numBins;

    fft.forward (channel.input, channel.inputSpectrum);

    // Each product goes k(k+3)/2 slots ahead, replacing what the slot held.
    const float* active = activeSlot >= 0
                              ? channel.slotSpectra + (size_t) activeSlot * (size_t) numPartitions * stride
                              : nullptr;
    for (int k = 0; k < numPartitions; ++k)
    {
        float* slot = channel.ring + (size_t) ((ringPosition + k * (k + 3) / 2) & mask) * stride;
        if (active != nullptr)
            multiplySpectra (channel.inputSpectrum, active + (size_t) k * stride, slot, numBins);
        else
            std::fill (slot, slot + numFloats, 0.0f);
    }

    // Slot b + j(j+1)/2 holds the product of block b - j with partition j.
    float* sum = channel.summedSpectrum;
    const float* first = channel.ring + (size_t) (ringPosition & mask) * stride;
    std::copy (first, first + numFloats, sum);
    for (int j = 1; j < numPartitions; ++j)
    {
        const float* slot = channel.ring + (size_t) ((ringPosition + j * (j + 1) / 2) & mask) * stride;
        for (int i = 0; i < numFloats; ++i)
            sum[i] += slot[i];
    }

    fft.inverse (sum, channel.input);

    // Clear the H values read since the last block (just before the output position),
    // then overlap-add the N new ones from the output position on.
    float* acc = channel.accumulator;
    const int cleared = (outputPosition - halfSize + fftSize) & (fftSize - 1);
    std::fill (acc + cleared, acc + cleared + halfSize, 0.0f);
    const int firstRun = fftSize - outputPosition;
    const float scale = inverseScale;
    const float* y = channel.input;
    for (int i = 0; i < firstRun; ++i)
        acc[outputPosition + i] += y[i] * scale;
    for (int i = firstRun; i < fftSize; ++i)
        acc[i - firstRun] += y[i] * scale;

    std::fill (channel.input, channel.input + fftSize, 0.0f);
}

void FFTConvolver::processBlock (int numChannels) noexcept
{
    ringPosition &= ringLength - 1;
    convolveBlock (left);
    if (numChannels > 1)
        convolveBlock (right);
    ++ringPosition;
    inputCount = 0;
}

void FFTConvolver::processBlockMono (float* samples, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        processSampleMono (samples + i);
}

void FFTConvolver::processBlockStereo (float* l, float* r, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        processSampleStereo (l + i, r + i);
}
