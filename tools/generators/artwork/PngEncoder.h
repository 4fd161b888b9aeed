// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DrawnPicture.h"

#include <cstdint>
#include <vector>

// Writes pictures as compact PNG files through libpng: 8-bit RGB or RGBA with adaptive row
// filters, or 8-bit indexed colour with a transparency table, always at the strongest
// compression; or a filmstrip as one such file per frame (SparseFilmstrip). No time stamps or
// other varying chunks, so equal pictures give equal bytes.
namespace PngEncoder
{
enum class Format
{
    truecolour,      // RGBA, or RGB when every pixel is opaque
    rgba,            // RGBA even when every pixel is opaque
    indexed,         // at most 256 colours
    indexedFiltered, // at most 128 colours, with adaptive row filters: smaller for soft shadows
    // As indexedFiltered, with one palette for the whole strip, but each frame a file of its own
    // that holds only the rectangle around its visible pixels (a SparseFilmstrip): the editor
    // decodes the one frame it shows, not the strip.
    indexedFilteredPieces,
};

struct Encoded
{
    std::vector<std::uint8_t> bytes;
    double meanError = 0.0; // of the colour reduction, in 8-bit steps
    double worstError = 0.0;
};

Encoded encode (const DrawnPicture& picture, Format format);
} // namespace PngEncoder
