// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/convolution/FFTConvolver.h"

#include "dsp/convolution/ConvolutionKernels.h"

#include <algorithm>
#include <cassert>

FFTConvolver::FFTConvolver (int partitions, int fftSizeIn, int ringLengthIn, bool leadingPartition)
    : numPartitions (partitions)
    , fftSize (fftSizeIn)
    , ringLength (ringLengthIn)
    , halfSize (fftSizeIn / 2)
    , leading (leadingPartition ? 1 : 0)
    , fft (fftSizeIn)
    , spectrumSize (fft.getSpectrumSize())
    , numBins (fftSizeIn / 2 + 1)
    , splitBins (fft.getSpectrumSize() / 2)
    , inverseScale ((float) (1.0 / fftSizeIn))
{
    assert (partitions >= 1 && partitions + leading <= maxPartitions && fftSizeIn >= 16);
    assert (splitBins % 8 == 0 && splitBins >= numBins);
    // One block more than the partitions: a lane rebuilt mid-block needs the previous sum too,
    // and the block path reads the current block and P before it.
    assert ((ringLengthIn & (ringLengthIn - 1)) == 0 && ringLengthIn > partitions);
    try
    {
        allocateChannel (left);
        allocateChannel (right);
        loaderPartition = RealFFT::allocate ((size_t) fftSize);
        loaderSpectrum = RealFFT::allocate ((size_t) spectrumSize);
    }
    catch (...)
    {
        releaseChannel (left);
        releaseChannel (right);
        RealFFT::release (loaderPartition);
        throw;
    }
    reset();
}

FFTConvolver::~FFTConvolver()
{
    releaseChannel (left);
    releaseChannel (right);
    RealFFT::release (loaderPartition);
    RealFFT::release (loaderSpectrum);
}

void FFTConvolver::allocateChannel (Channel& channel)
{
    channel.slotSpectra =
        RealFFT::allocate ((size_t) numSlots * (size_t) (numPartitions + leading) * (size_t) spectrumSize);
    channel.inputSpectra = RealFFT::allocate ((size_t) ringLength * (size_t) spectrumSize);
    channel.accumulator[0] = RealFFT::allocate ((size_t) fftSize);
    channel.accumulator[1] = RealFFT::allocate ((size_t) fftSize);
    channel.input = RealFFT::allocate ((size_t) fftSize);
    channel.blockOutput = RealFFT::allocate ((size_t) fftSize);
    channel.transformSpectrum = RealFFT::allocate ((size_t) spectrumSize);
    channel.carry = RealFFT::allocate ((size_t) halfSize);
}

void FFTConvolver::releaseChannel (Channel& channel) noexcept
{
    for (float** buffer :
         { &channel.slotSpectra, &channel.inputSpectra, &channel.accumulator[0], &channel.accumulator[1],
           &channel.input, &channel.blockOutput, &channel.transformSpectrum, &channel.carry })
    {
        RealFFT::release (*buffer);
        *buffer = nullptr;
    }
}

void FFTConvolver::reset() noexcept
{
    blockCount = 0;
    outputPosition = 0;
    inputCount = 0;
    clear();
}

void FFTConvolver::clearChannel (Channel& channel) noexcept
{
    std::fill (channel.inputSpectra, channel.inputSpectra + (size_t) ringLength * (size_t) spectrumSize,
               0.0f);
    for (float* acc : channel.accumulator)
        std::fill (acc, acc + fftSize, 0.0f);
    std::fill (channel.input, channel.input + fftSize, 0.0f);
}

void FFTConvolver::clear() noexcept
{
    clearChannel (left);
    clearChannel (right);
    laneSlot[0] = laneSlot[1] = -1;
    current = 0;
    crossfading = false;
    blockPathChannels = 0;
}

void FFTConvolver::loadPartitions (Channel& channel, const float* impulse, int offset, int slot)
{
    assert (slot >= 0 && slot < numSlots);
    assert (offset >= leading * halfSize);
    const int count = numPartitions + leading;
    float* spectra = channel.slotSpectra + (size_t) slot * (size_t) count * (size_t) spectrumSize;
    int used = 0;
    for (int i = 0; i < count; ++i)
    {
        const float* segment = impulse + offset + (i - leading) * halfSize;
        if (std::any_of (segment, segment + halfSize, [] (float tap) { return tap != 0.0f; }))
            used = i + 1;
        std::copy (segment, segment + halfSize, loaderPartition); // the upper half stays zero
        fft.forward (loaderPartition, loaderSpectrum);
        toSplit (loaderSpectrum, spectra + (size_t) i * (size_t) spectrumSize);
    }
    channel.usedPartitions[slot] = used;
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
    crossfading = false;
    blockPathChannels = 0; // the rebuild below covers what the block path left stale
    laneSlot[1 - current] = -1;
    laneSlot[current] = slot;
    rebuildLane (left, current);
    rebuildLane (right, current);
}

void FFTConvolver::deactivate() noexcept
{
    blockPathChannels = 0;
    crossfading = false;
    laneSlot[0] = laneSlot[1] = -1;
    for (Channel* channel : { &left, &right })
        std::fill (channel->accumulator[current], channel->accumulator[current] + fftSize, 0.0f);
}

void FFTConvolver::beginCrossfade (int slot) noexcept
{
    assert (slot >= 0 && slot < numSlots);
    if (blockPathChannels > 0)
        leaveBlockPath();
    const int incoming = 1 - current;
    laneSlot[incoming] = slot;
    rebuildLane (left, incoming);
    rebuildLane (right, incoming);
    crossfading = true;
}

void FFTConvolver::endCrossfade() noexcept
{
    if (!crossfading)
        return;
    laneSlot[current] = -1;
    current = 1 - current;
    crossfading = false;
}

void FFTConvolver::copyLeftToRight() noexcept
{
    if (blockPathChannels > 0)
        leaveBlockPath();
    std::copy (left.input, left.input + fftSize, right.input);
    std::copy (left.inputSpectra, left.inputSpectra + (size_t) ringLength * (size_t) spectrumSize,
               right.inputSpectra);
    rebuildLane (right, current);
    if (crossfading)
        rebuildLane (right, 1 - current);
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

void FFTConvolver::toSplit (const float* interleaved, float* split) const noexcept
{
    float* re = split;
    float* im = split + splitBins;
    for (int k = 0; k < numBins; ++k)
    {
        re[k] = interleaved[2 * k];
        im[k] = interleaved[2 * k + 1];
    }
    std::fill (re + numBins, re + splitBins, 0.0f);
    std::fill (im + numBins, im + splitBins, 0.0f);
}

// The output of input block `block`: the sum over k of its k-th predecessor's spectrum times
// partition k of the impulse in slot, transformed back (unscaled) into blockOutput. The sum
// goes straight into the interleaved spectrum (the padding bins are zero on both sides, so
// they give zeros); per bin the arithmetic is that of multiplySpectra() followed by
// additions in partition order.
// Partitions past an impulse's last non-zero tap add only zeros: they are left out (at least
// one stays, so the sum has a start).
int FFTConvolver::usedSegmentPartitions (const Channel& channel, int slot) const noexcept
{
    return std::max (1, channel.usedPartitions[slot] - leading);
}

void FFTConvolver::convolveBlock (Channel& channel, int slot, int block) noexcept
{
    const size_t stride = (size_t) spectrumSize;
    const int mask = ringLength - 1;
    const float* partitions =
        channel.slotSpectra
        + ((size_t) slot * (size_t) (numPartitions + leading) + (size_t) leading) * stride;
    const int count = usedSegmentPartitions (channel, slot);
    const float* inputs[maxPartitions];
    for (int k = 0; k < count; ++k)
        inputs[k] = channel.inputSpectra + (size_t) ((block - k) & mask) * stride;
    float* out = channel.transformSpectrum;

    convolutionkernels::sumProducts (inputs, partitions, stride, count, splitBins, out);
    fft.inverse (out, channel.blockOutput);
}

// Clears the H values read since the last block (just before position), then overlap-adds
// the N new ones from position on.
void FFTConvolver::overlapAdd (Channel& channel, int lane, int position) noexcept
{
    float* acc = channel.accumulator[lane];
    const int cleared = (position - halfSize + fftSize) & (fftSize - 1);
    std::fill (acc + cleared, acc + cleared + halfSize, 0.0f);
    const int firstRun = fftSize - position;
    const float scale = inverseScale;
    const float* y = channel.blockOutput;
    for (int i = 0; i < firstRun; ++i)
        acc[position + i] += y[i] * scale;
    for (int i = firstRun; i < fftSize; ++i)
        acc[i - firstRun] += y[i] * scale;
}

// The input buffer's spectrum goes to the ring at the current block; the buffer is emptied.
void FFTConvolver::transformInput (Channel& channel) noexcept
{
    fft.forward (channel.input, channel.transformSpectrum);
    toSplit (channel.transformSpectrum,
             channel.inputSpectra + (size_t) (blockCount & (ringLength - 1)) * (size_t) spectrumSize);
    std::fill (channel.input, channel.input + halfSize, 0.0f);
}

// A full input block not yet transformed is transformed now, without its products (nothing
// reads the accumulators before they are rebuilt).
void FFTConvolver::finishPendingInput (int numChannels) noexcept
{
    if (outputPosition >= fftSize)
        outputPosition = 0;
    if (inputCount < halfSize)
        return;
    for (int c = 0; c < numChannels; ++c)
        transformInput (c == 0 ? left : right);
    ++blockCount;
    inputCount = 0;
}

// The whole impulse over the history up to input block `block`, leading partition included,
// transformed back (unscaled) into blockOutput: its first half is that block's output, its
// second half goes to the next block.
void FFTConvolver::sumWithLeading (Channel& channel, int block) noexcept
{
    const size_t stride = (size_t) spectrumSize;
    const int mask = ringLength - 1;
    const int slot = laneSlot[current];
    const float* partitions = channel.slotSpectra + (size_t) slot * (size_t) (numPartitions + 1) * stride;
    const int count = std::max (1, channel.usedPartitions[slot]);
    const float* inputs[maxPartitions];
    for (int k = 0; k < count; ++k)
        inputs[k] = channel.inputSpectra + (size_t) ((block - k) & mask) * stride;
    convolutionkernels::sumProducts (inputs, partitions, stride, count, splitBins, channel.transformSpectrum);
    fft.inverse (channel.transformSpectrum, channel.blockOutput);
}

void FFTConvolver::processBlockWithoutLatency (const float* inL, const float* inR, float* outL, float* outR,
                                               int numChannels) noexcept
{
    assert (leading == 1 && laneSlot[current] >= 0 && !crossfading && isAtBlockBoundary());
    finishPendingInput (numChannels);
    if (blockPathChannels != numChannels)
    {
        // Entering the block path: the carry is the second half of the previous block's sum.
        if (blockPathChannels > 0)
            leaveBlockPath();
        for (int c = 0; c < numChannels; ++c)
        {
            Channel& channel = c == 0 ? left : right;
            std::fill (channel.carry, channel.carry + halfSize, 0.0f);
            if (blockCount == 0)
                continue;
            sumWithLeading (channel, blockCount - 1);
            for (int i = 0; i < halfSize; ++i)
                channel.carry[i] = channel.blockOutput[halfSize + i] * inverseScale;
        }
        blockPathChannels = numChannels;
    }

    const float scale = inverseScale;
    for (int c = 0; c < numChannels; ++c)
    {
        Channel& channel = c == 0 ? left : right;
        const float* in = c == 0 ? inL : inR;
        float* out = c == 0 ? outL : outR;
        std::copy (in, in + halfSize, channel.input);
        transformInput (channel);
        sumWithLeading (channel, blockCount);
        const float* y = channel.blockOutput;
        float* carry = channel.carry;
        for (int i = 0; i < halfSize; ++i)
        {
            out[i] = y[i] * scale + carry[i];
            carry[i] = y[halfSize + i] * scale;
        }
    }
    ++blockCount;
    outputPosition = (outputPosition + halfSize) & (fftSize - 1);
}

// Back to per-sample processing: the accumulators become what they would hold had every block
// gone through processBlock().
void FFTConvolver::leaveBlockPath() noexcept
{
    const int channels = blockPathChannels;
    blockPathChannels = 0;
    for (int c = 0; c < channels; ++c)
    {
        Channel& channel = c == 0 ? left : right;
        rebuildLane (channel, current);
        if (crossfading)
            rebuildLane (channel, 1 - current);
    }
}

void FFTConvolver::skipInput (const float* historyLeft, const float* historyRight, int historyLength,
                              int numSamples, int numChannels) noexcept
{
    assert (isAtBlockBoundary() && numSamples % halfSize == 0);
    if (blockPathChannels > 0)
        leaveBlockPath();
    finishPendingInput (numChannels);
    const int blocks = numSamples / halfSize;
    const int first = std::max (0, blocks - ringLength);
    assert (historyLength >= (blocks - first) * halfSize);
    for (int b = first; b < blocks; ++b)
    {
        const int start = historyLength - numSamples + b * halfSize;
        for (int c = 0; c < numChannels; ++c)
        {
            Channel& channel = c == 0 ? left : right;
            const float* history = c == 0 ? historyLeft : historyRight;
            std::copy (history + start, history + start + halfSize, channel.input);
            const int saved = blockCount;
            blockCount = saved + b;
            transformInput (channel);
            blockCount = saved;
        }
    }
    blockCount += blocks;
    outputPosition = (outputPosition + numSamples) & (fftSize - 1);
    for (int c = 0; c < numChannels; ++c)
    {
        Channel& channel = c == 0 ? left : right;
        rebuildLane (channel, current);
        if (crossfading)
            rebuildLane (channel, 1 - current);
    }
}

void FFTConvolver::processBlock (int numChannels) noexcept
{
    for (int c = 0; c < numChannels; ++c)
        transformInput (c == 0 ? left : right);
    for (int lane : { current, 1 - current })
    {
        if (laneSlot[lane] < 0 || (lane != current && !crossfading))
            continue;
        for (int c = 0; c < numChannels; ++c)
        {
            Channel& channel = c == 0 ? left : right;
            convolveBlock (channel, laneSlot[lane], blockCount);
            overlapAdd (channel, lane, outputPosition);
        }
    }
    ++blockCount;
    inputCount = 0;
}

// Makes a lane's accumulator what it would hold had the lane's impulse always been in use:
// the last block's output in full, and the second half of the one before (the part that
// overlaps what is still to be read). The input spectra keep both blocks' histories.
void FFTConvolver::rebuildLane (Channel& channel, int lane) noexcept
{
    float* acc = channel.accumulator[lane];
    std::fill (acc, acc + fftSize, 0.0f);
    const int slot = laneSlot[lane];
    if (slot < 0 || blockCount == 0)
        return;

    const int mask = fftSize - 1;
    const int lastBlockPosition = (outputPosition - inputCount + fftSize) & mask;
    const float scale = inverseScale;
    convolveBlock (channel, slot, blockCount - 1);
    for (int i = 0; i < fftSize; ++i)
        acc[(lastBlockPosition + i) & mask] += channel.blockOutput[i] * scale;
    if (blockCount >= 2)
    {
        convolveBlock (channel, slot, blockCount - 2);
        for (int i = 0; i < halfSize; ++i)
            acc[(lastBlockPosition + i) & mask] += channel.blockOutput[halfSize + i] * scale;
    }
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
