// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/ChannelRouting.h"

#include <algorithm>

ChannelRouting::Source ChannelRouting::sourceFor (int inputChannel) noexcept
{
    if (inputChannel == inputRight)
        return Source::right;
    if (inputChannel == inputSum)
        return Source::sum;
    // Any other value, "Stereo" and out-of-range ones included, takes the left input.
    return Source::left;
}

ChannelRouting::Width ChannelRouting::widthFor (int inputChannel, bool stereoInput, bool twoOutputs,
                                                bool stereoCabinet, bool stereoImpulse) noexcept
{
    // The input wins over the cabinet and the cabinet over the loader; with one output only a
    // stereo input can make the chain stereo.
    if (stereoInput && inputChannel == inputStereo)
        return Width::fromInput;
    if (twoOutputs && stereoCabinet)
        return Width::fromCabinet;
    if (twoOutputs && stereoImpulse)
        return Width::fromLoader;
    return Width::mono;
}

void ChannelRouting::prepare (int fadeLength) noexcept
{
    sourceFade.setLength (fadeLength);
    widthFade.setLength (fadeLength);
}

void ChannelRouting::setTarget (Source newSource, Width newWidth) noexcept
{
    targetWidth = newWidth;
    // After reset() the first target is taken whole: no source ramp, and the right output already
    // at the right path's own signal when stereo.
    if (snapPending)
    {
        snapPending = false;
        source = previousSource = newSource;
        sourceFade.setWet (true);
        width = newWidth;
        widthFade.setWet (width != Width::mono);
        return;
    }

    // A source change mid-ramp is not taken here; setTarget runs at each block start, so it is
    // retried once the ramp has ended.
    if (newSource != source && sourceFade.isFullyWet())
    {
        previousSource = source;
        source = newSource;
        sourceFade.setWet (false);
    }
    // The width changes only while the right output is the copy of the left.
    if (newWidth != width && widthFade.isFullyDry())
        width = newWidth;
}

float ChannelRouting::pick (Source s, float left, float right, bool hasRight) noexcept
{
    if (s == Source::right)
        return hasRight ? right : 0.0f;
    if (s == Source::sum && hasRight)
        return (left + right) * 0.5f;
    return left;
}

void ChannelRouting::selectSource (float* left, const float* right, int numSamples) noexcept
{
    const bool hasRight = right != nullptr;
    int i = 0;
    // Only samples still inside the source ramp blend old and new sources; the rest take the new
    // source alone.
    for (; !sourceFade.isFullyWet() && i < numSamples; ++i)
    {
        const float l = left[i], r = hasRight ? right[i] : 0.0f;
        const float from = pick (previousSource, l, r, hasRight);
        left[i] = from + sourceFade.wet() * (pick (source, l, r, hasRight) - from);
        sourceFade.stepUp();
    }
    // The left source is already in place, so no copy is needed.
    if (source == Source::left || i == numSamples)
        return;
    for (; i < numSamples; ++i)
        left[i] = pick (source, left[i], hasRight ? right[i] : 0.0f, hasRight);
}

void ChannelRouting::mixRightOutput (const float* left, float* right, int numSamples) noexcept
{
    // The ramp goes up only while the width in use is stereo and no other width waits; otherwise
    // it goes down, and once dry setTarget can switch the width.
    const bool towardsOwn = width != Width::mono && width == targetWidth;
    int i = 0;
    for (; i < numSamples; ++i)
    {
        if (towardsOwn ? widthFade.isFullyWet() : widthFade.isFullyDry())
            break;
        right[i] = left[i] + widthFade.wet() * (right[i] - left[i]);
        if (towardsOwn)
            widthFade.stepUp();
        else
            widthFade.stepDown();
    }
    // Past the down-ramp the right output is exactly the copy of the left.
    if (!towardsOwn)
        std::copy (left + i, left + numSamples, right + i);
}
