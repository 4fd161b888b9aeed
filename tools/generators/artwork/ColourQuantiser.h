// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DrawnPicture.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

// Reduces a picture to at most 256 colours for an indexed PNG: median cut over the picture's
// premultiplied colours weighted by how often they occur, refined by two rounds of k-means, no
// dithering (which would cost more bytes than it saves in looks at these sizes). Fully
// transparent pixels keep an exact entry of their own (entry 0). Deterministic.
class ColourQuantiser
{
public:
    explicit ColourQuantiser (const DrawnPicture& picture, int maxColours = 256);

    // Premultiplied, entries with alpha below 255 first.
    const std::vector<juce::PixelARGB>& getPalette() const noexcept { return palette; }

    // The palette entries of a row of the picture's pixels.
    void indexRow (const juce::PixelARGB* row, int width, std::uint8_t* out) const;

    double meanError = 0.0;  // mean channel error per pixel, in 8-bit steps
    double worstError = 0.0; // largest channel error of any pixel

private:
    std::vector<juce::PixelARGB> palette;
    std::unordered_map<std::uint32_t, std::uint8_t> lookup;
};
