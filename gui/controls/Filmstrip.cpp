// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/Filmstrip.h"

#include <cmath>

namespace Torvel
{
bool Filmstrip::set (const juce::Image& newImage, int frames)
{
    // The picture is kept even when it is not valid; only the frame sizes are zeroed then.
    image = newImage;
    if (!image.isValid())
    {
        numFrames = frameWidth = frameHeight = 0;
        return false;
    }
    // A count of 0 (or less) would divide by zero: the strip then has no frames.
    numFrames = juce::jmax (0, frames);
    // A 64 × 645 picture with 10 frames gives frames 64 × 64, and its last 5 rows are never drawn.
    frameHeight = numFrames > 0 ? image.getHeight() / numFrames : 0;
    frameWidth = numFrames > 0 ? image.getWidth() : 0;
    return true;
}

void Filmstrip::clear()
{
    // An empty image is not valid, so every size goes back to 0.
    set ({}, 0);
}

bool Filmstrip::canDraw() const noexcept
{
    return image.isValid() && numFrames > 0 && frameWidth > 0 && frameHeight > 0;
}

juce::Rectangle<int> Filmstrip::frameArea (int index) const noexcept
{
    // With 10 frames, index 12 gives frame 9 and index -1 gives frame 0.
    const int frame = juce::jlimit (0, juce::jmax (0, numFrames - 1), index);
    return { 0, frame * frameHeight, frameWidth, frameHeight };
}

void Filmstrip::drawFrame (juce::Graphics& g, int index, juce::Rectangle<int> destination) const
{
    if (!canDraw() || destination.isEmpty())
        return;
    const auto source = frameArea (index);
    g.drawImage (image, destination.getX(), destination.getY(), destination.getWidth(),
                 destination.getHeight(), source.getX(), source.getY(), source.getWidth(),
                 source.getHeight());
}

void Filmstrip::drawFrameAt (juce::Graphics& g, int index, int x, int y) const
{
    // The destination is the frame's own size, so no scaling takes place.
    drawFrame (g, index, { x, y, frameWidth, frameHeight });
}

int Filmstrip::ceilingFrame (int frames, double proportion) noexcept
{
    if (frames <= 1 || !std::isfinite (proportion))
        return 0;
    // For 5 frames, proportion 0.3 gives 4 × 0.3 = 1.2, which rounds up to frame 2, and any
    // proportion above 0 gives at least frame 1.
    return juce::jlimit (0, frames - 1, (int) std::ceil ((frames - 1) * proportion));
}

double Filmstrip::proportion (double value, double minimum, double maximum) noexcept
{
    // A range whose maximum is not above its minimum gives 0 rather than a division by zero or a
    // negative range.
    return maximum > minimum ? (value - minimum) / (maximum - minimum) : 0.0;
}

int Filmstrip::nearestFrame (int frames, double value) noexcept
{
    // For 5 frames, 0.625 gives 2.5, which rounds to 2, and 0.875 gives 3.5, which rounds to 4.
    if (frames <= 1 || !std::isfinite (value))
        return 0;
    // nearbyint rounds in the default mode, to nearest with halves to even.
    return juce::jlimit (0, frames - 1, (int) std::nearbyint (value * (frames - 1)));
}
} // namespace Torvel
