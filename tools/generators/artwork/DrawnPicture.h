// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// A drawn picture on its way to the encoder, with the number of frames its painter stacked in it.
// It is either one whole image, or, for tall and mostly transparent filmstrips, pieces placed on
// an otherwise transparent picture: the encoder then never touches megabytes of empty pixels.
class DrawnPicture
{
public:
    DrawnPicture() = default;
    DrawnPicture (juce::Image whole, int frames);
    // A transparent picture of this size; place() puts the drawn pieces on it.
    DrawnPicture (int width, int height, int frames);

    // Pieces must not overlap; pixels outside the picture are dropped.
    void place (const juce::Image& piece, int x, int y);

    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }
    int getFrames() const noexcept { return frames; }

    // Row y as premultiplied ARGB pixels, width of them.
    void readRow (int y, juce::PixelARGB* out) const;

    // The whole picture as one image.
    juce::Image toImage() const;

private:
    struct Piece
    {
        juce::Image image;
        int x, y;
    };

    juce::Image whole;
    std::vector<Piece> pieces;
    int width = 0, height = 0, frames = 0;
};
