#pragma once

#include "DrawnPicture.h"

#include <cstdint>
#include <vector>

// Writes pictures as compact PNG files through libpng: 8-bit RGB or RGBA with adaptive row
// filters, or 8-bit indexed colour with a transparency table, always at the strongest
// compression. No time stamps or other varying chunks, so equal pictures give equal bytes.
namespace PngEncoder
{
enum class Format
{
    truecolour,      // RGBA, or RGB when every pixel is opaque
    rgba,            // RGBA even when every pixel is opaque
    indexed,         // at most 256 colours
    indexedFiltered, // at most 256 colours, with adaptive row filters: smaller for soft shadows
};

struct Encoded
{
    std::vector<std::uint8_t> bytes;
    double meanError = 0.0; // of the colour reduction, in 8-bit steps
    double worstError = 0.0;
};

Encoded encode (const DrawnPicture& picture, Format format);
} // namespace PngEncoder
