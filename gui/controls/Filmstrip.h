// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Torvel
{
/** A picture that holds equal frames stacked from top to bottom: frame k covers the rows from
    k × frameHeight up to (k + 1) × frameHeight − 1, with frameHeight = image height / frames
    (integer division) and the whole image width. The filmstrip controls pick a frame from their
    value and copy it to the screen; the artwork alone carries the look. */
class Filmstrip
{
public:
    /** Takes the picture and its frame count. A picture that is not valid, or a count below 1,
        leaves an empty filmstrip (no frames), which draws nothing. Returns true when the
        picture was valid. */
    bool set (const juce::Image& image, int numFrames);

    void clear();

    const juce::Image& getImage() const noexcept { return image; }
    int getNumFrames() const noexcept { return numFrames; }
    int getFrameWidth() const noexcept { return frameWidth; }
    int getFrameHeight() const noexcept { return frameHeight; }

    /** True when there is at least one frame of at least one pixel to draw. */
    bool canDraw() const noexcept;

    /** Frame index × frameHeight, the source rows of a frame (the index is limited to the strip). */
    juce::Rectangle<int> frameArea (int index) const noexcept;

    /** Draws a frame scaled into the destination rectangle; nothing when the strip is empty. */
    void drawFrame (juce::Graphics&, int index, juce::Rectangle<int> destination) const;

    /** Draws a frame at its natural size with its top-left corner at (x, y). */
    void drawFrameAt (juce::Graphics&, int index, int x, int y) const;

    /** ceil ((frames − 1) × proportion) within 0 … frames − 1: a ceiling, so the first frame
        only shows at proportion 0 and the last at 1. In double precision. */
    static int ceilingFrame (int numFrames, double proportion) noexcept;

    /** (value − minimum) / (maximum − minimum); 0 for an empty range. */
    static double proportion (double value, double minimum, double maximum) noexcept;

    /** value × (frames − 1) rounded to the nearest frame, halves to the even one. */
    static int nearestFrame (int numFrames, double value) noexcept;

private:
    juce::Image image;
    int numFrames = 0;
    int frameWidth = 0;
    int frameHeight = 0;
};
} // namespace Torvel
