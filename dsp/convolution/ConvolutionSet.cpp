#include "dsp/convolution/ConvolutionSet.h"

#include <algorithm>

namespace
{
constexpr int numPartitions = 7;
constexpr int ringLength = 32;

// Eight partial sums so the compiler can keep them in vector registers; length is a
// multiple of eight.
inline float dotProduct (const float* a, const float* b, int length) noexcept
{
    float partial[8] = {};
    for (int i = 0; i < length; i += 8)
        for (int j = 0; j < 8; ++j)
            partial[j] += a[i + j] * b[i + j];
    return ((partial[0] + partial[1]) + (partial[2] + partial[3]))
           + ((partial[4] + partial[5]) + (partial[6] + partial[7]));
}
} // namespace

ConvolutionSet::ConvolutionSet()
    : buildLeft (new float[(size_t) maxImpulseLength]())
    , buildRight (new float[(size_t) maxImpulseLength]())
{
    shortPair.first = std::make_unique<FFTConvolver> (numPartitions, 2 * headLengthFor (true), ringLength);
    shortPair.second = std::make_unique<FFTConvolver> (numPartitions, 16 * headLengthFor (true), ringLength);
    longPair.first = std::make_unique<FFTConvolver> (numPartitions, 2 * headLengthFor (false), ringLength);
    longPair.second = std::make_unique<FFTConvolver> (numPartitions, 16 * headLengthFor (false), ringLength);
    reset();
}

ConvolutionSet::~ConvolutionSet() = default;

void ConvolutionSet::setSampleRate (double rate) noexcept
{
    const bool low = rate < lowRateLimit;
    lowRate.store (low, std::memory_order_release);
    processingLowRate = low;
}

void ConvolutionSet::clearState() noexcept
{
    headPosition = 0;
    std::fill (std::begin (historyLeft), std::end (historyLeft), 0.0f);
    std::fill (std::begin (historyRight), std::end (historyRight), 0.0f);
}

void ConvolutionSet::reset() noexcept
{
    clearState();
    for (auto* pair : { &shortPair, &longPair })
    {
        pair->first->reset();
        pair->second->reset();
    }
    headLeft = headRight = silentHead;
}

void ConvolutionSet::stage (const float* left, const float* right, int length)
{
    const bool low = isLowRate();
    const int impulseLength = impulseLengthFor (low);
    const int headLength = headLengthFor (low);
    const int used = std::clamp (length, 0, impulseLength);
    if (right == nullptr)
        right = left;

    std::fill (buildLeft.get(), buildLeft.get() + maxImpulseLength, 0.0f);
    std::fill (buildRight.get(), buildRight.get() + maxImpulseLength, 0.0f);
    if (used > 0)
    {
        std::copy (left, left + used, buildLeft.get());
        std::copy (right, right + used, buildRight.get());
    }

    const int slot = handover.getBuilderSlot();
    auto& info = slots[(size_t) slot];
    info.lowRate = low;
    std::fill (std::begin (info.headLeft), std::end (info.headLeft), 0.0f);
    std::fill (std::begin (info.headRight), std::end (info.headRight), 0.0f);
    for (int k = 0; k < headLength; ++k)
    {
        info.headLeft[headLength - 1 - k] = buildLeft[(size_t) k];
        info.headRight[headLength - 1 - k] = buildRight[(size_t) k];
    }

    // Each stage's segment starts at its own latency: H1 = head length, H2 = 8 x head length.
    auto& pair = pairFor (low);
    const int firstOffset = pair.first->getLatency();
    const int secondOffset = pair.second->getLatency();
    pair.first->loadLeftPartitions (buildLeft.get(), firstOffset, slot);
    pair.first->loadRightPartitions (buildRight.get(), firstOffset, slot);
    pair.second->loadLeftPartitions (buildLeft.get(), secondOffset, slot);
    pair.second->loadRightPartitions (buildRight.get(), secondOffset, slot);
}

bool ConvolutionSet::takeOver() noexcept
{
    if (!handover.take())
        return false;

    const int slot = handover.getActiveSlot();
    const auto& info = slots[(size_t) slot];
    auto& pair = pairFor (processingLowRate);
    if (info.lowRate == processingLowRate)
    {
        headLeft = info.headLeft;
        headRight = info.headRight;
        pair.first->commitPartitions (slot);
        pair.second->commitPartitions (slot);
    }
    else
    {
        headLeft = headRight = silentHead;
        pair.first->deactivate();
        pair.second->deactivate();
    }
    return true;
}

void ConvolutionSet::processMono (float* samples, int numSamples) noexcept
{
    auto& pair = pairFor (processingLowRate);
    FFTConvolver& first = *pair.first;
    FFTConvolver& second = *pair.second;
    const int length = headLengthFor (processingLowRate);
    const int mask = length - 1;
    const float* head = headLeft;
    int position = headPosition & mask;

    for (int i = 0; i < numSamples; ++i)
    {
        const float x = samples[i];
        historyLeft[position] = x;
        historyLeft[position + length] = x;
        float y1 = x, y2 = x;
        first.processSampleMono (&y1);
        second.processSampleMono (&y2);
        const float h = dotProduct (historyLeft + position + 1, head, length);
        position = (position + 1) & mask;
        samples[i] = (y1 + y2 + h) * outputGain;
    }
    headPosition = position;
}

void ConvolutionSet::processStereo (float* left, float* right, int numSamples) noexcept
{
    auto& pair = pairFor (processingLowRate);
    FFTConvolver& first = *pair.first;
    FFTConvolver& second = *pair.second;
    const int length = headLengthFor (processingLowRate);
    const int mask = length - 1;
    const float* hl = headLeft;
    const float* hr = headRight;
    int position = headPosition & mask;

    for (int i = 0; i < numSamples; ++i)
    {
        const float xl = left[i], xr = right[i];
        historyLeft[position] = historyLeft[position + length] = xl;
        historyRight[position] = historyRight[position + length] = xr;
        float l1 = xl, r1 = xr, l2 = xl, r2 = xr;
        first.processSampleStereo (&l1, &r1);
        second.processSampleStereo (&l2, &r2);
        const float headL = dotProduct (historyLeft + position + 1, hl, length);
        const float headR = dotProduct (historyRight + position + 1, hr, length);
        position = (position + 1) & mask;
        left[i] = (l1 + l2 + headL) * outputGain;
        right[i] = (r1 + r2 + headR) * outputGain;
    }
    headPosition = position;
}
