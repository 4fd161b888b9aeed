#include "dsp/convolution/ConvolutionSet.h"

#include "dsp/common/FadeLength.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int numPartitions = 7;
constexpr int ringLength = 8; // input blocks kept: a power of two above the partition count

// Non-finite taps are dropped and huge ones limited, so the output stays finite.
inline float boundedTap (float tap) noexcept
{
    if (!std::isfinite (tap))
        return 0.0f;
    return std::clamp (tap, -ConvolutionSet::maxTapMagnitude, ConvolutionSet::maxTapMagnitude);
}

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

static_assert (FFTConvolver::numSlots == SlotHandover::numSlots, "the stages keep one impulse per slot");

ConvolutionSet::ConvolutionSet()
    : buildLeft (new float[(size_t) maxImpulseLength]())
    , buildRight (new float[(size_t) maxImpulseLength]())
{
    shortPair.first = std::make_unique<FFTConvolver> (numPartitions, 2 * headLengthFor (true), ringLength);
    shortPair.second = std::make_unique<FFTConvolver> (numPartitions, 16 * headLengthFor (true), ringLength);
    longPair.first = std::make_unique<FFTConvolver> (numPartitions, 2 * headLengthFor (false), ringLength);
    longPair.second = std::make_unique<FFTConvolver> (numPartitions, 16 * headLengthFor (false), ringLength);
    fade.setLength (fadeLengthForRate (44100.0));
    reset();
}

ConvolutionSet::~ConvolutionSet() = default;

void ConvolutionSet::setSampleRate (double rate) noexcept
{
    const bool low = rate < lowRateLimit;
    lowRate.store (low, std::memory_order_release);
    processingLowRate = low;
    fade.setLength (fadeLengthForRate (rate));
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
    headLeft = headRight = incomingHeadLeft = incomingHeadRight = silentHead;
    fading = false;
    hasImpulse = false;
    lastWasStereo = false;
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
    for (int i = 0; i < used; ++i)
    {
        buildLeft[(size_t) i] = boundedTap (left[i]);
        buildRight[(size_t) i] = boundedTap (right[i]);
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

bool ConvolutionSet::takeOver (bool crossfade) noexcept
{
    if (fading || !handover.take())
        return false;

    const int slot = handover.getActiveSlot();
    const auto& info = slots[(size_t) slot];
    auto& pair = pairFor (processingLowRate);
    if (info.lowRate != processingLowRate)
    {
        headLeft = headRight = silentHead;
        pair.first->deactivate();
        pair.second->deactivate();
        hasImpulse = false;
        return true;
    }
    if (!hasImpulse || !crossfade)
    {
        headLeft = info.headLeft;
        headRight = info.headRight;
        pair.first->commitPartitions (slot);
        pair.second->commitPartitions (slot);
        hasImpulse = true;
        return true;
    }
    incomingHeadLeft = info.headLeft;
    incomingHeadRight = info.headRight;
    pair.first->beginCrossfade (slot);
    pair.second->beginCrossfade (slot);
    fade.setWet (false);
    fading = true;
    return true;
}

void ConvolutionSet::finishCrossfade() noexcept
{
    auto& pair = pairFor (processingLowRate);
    pair.first->endCrossfade();
    pair.second->endCrossfade();
    headLeft = incomingHeadLeft;
    headRight = incomingHeadRight;
    fading = false;
}

void ConvolutionSet::mirrorLeftToRight() noexcept
{
    std::copy (std::begin (historyLeft), std::end (historyLeft), std::begin (historyRight));
    auto& pair = pairFor (processingLowRate);
    pair.first->copyLeftToRight();
    pair.second->copyLeftToRight();
}

void ConvolutionSet::processMono (float* samples, int numSamples) noexcept
{
    auto& pair = pairFor (processingLowRate);
    FFTConvolver& first = *pair.first;
    FFTConvolver& second = *pair.second;
    const int length = headLengthFor (processingLowRate);
    const int mask = length - 1;
    int position = headPosition & mask;
    lastWasStereo = false;

    int i = 0;
    // A crossfade mixes N + 1 samples, the first at the old impulse alone, the last at the new.
    for (; fading && i < numSamples; ++i)
    {
        const float x = samples[i];
        historyLeft[position] = historyLeft[position + length] = x;
        const float gain = fade.wet();
        float y1 = x, y2 = x;
        first.processSampleMonoCrossfading (&y1, gain);
        second.processSampleMonoCrossfading (&y2, gain);
        const float* history = historyLeft + position + 1;
        const float oldHead = dotProduct (history, headLeft, length);
        const float newHead = dotProduct (history, incomingHeadLeft, length);
        position = (position + 1) & mask;
        samples[i] = (y1 + y2 + oldHead + gain * (newHead - oldHead)) * outputGain;
        if (!fade.stepUp())
            finishCrossfade();
    }

    const float* head = headLeft;
    for (; i < numSamples; ++i)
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
    if (!lastWasStereo)
        mirrorLeftToRight();
    lastWasStereo = true;

    auto& pair = pairFor (processingLowRate);
    FFTConvolver& first = *pair.first;
    FFTConvolver& second = *pair.second;
    const int length = headLengthFor (processingLowRate);
    const int mask = length - 1;
    int position = headPosition & mask;

    int i = 0;
    for (; fading && i < numSamples; ++i)
    {
        const float xl = left[i], xr = right[i];
        historyLeft[position] = historyLeft[position + length] = xl;
        historyRight[position] = historyRight[position + length] = xr;
        const float gain = fade.wet();
        float l1 = xl, r1 = xr, l2 = xl, r2 = xr;
        first.processSampleStereoCrossfading (&l1, &r1, gain);
        second.processSampleStereoCrossfading (&l2, &r2, gain);
        const float* hl = historyLeft + position + 1;
        const float* hr = historyRight + position + 1;
        const float oldL = dotProduct (hl, headLeft, length),
                    newL = dotProduct (hl, incomingHeadLeft, length);
        const float oldR = dotProduct (hr, headRight, length),
                    newR = dotProduct (hr, incomingHeadRight, length);
        position = (position + 1) & mask;
        left[i] = (l1 + l2 + oldL + gain * (newL - oldL)) * outputGain;
        right[i] = (r1 + r2 + oldR + gain * (newR - oldR)) * outputGain;
        if (!fade.stepUp())
            finishCrossfade();
    }

    const float* hl = headLeft;
    const float* hr = headRight;
    for (; i < numSamples; ++i)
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
