// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawnPicture.h"

#include <algorithm>
#include <cstring>

// Whole-image form: the size comes from the image and pieces stays empty.
DrawnPicture::DrawnPicture (juce::Image image, int frameCount)
    : whole (std::move (image))
    , width (whole.getWidth())
    , height (whole.getHeight())
    , frames (frameCount)
{
}

// Piece form: whole stays invalid, which is how readRow and toImage choose this path.
DrawnPicture::DrawnPicture (int pictureWidth, int pictureHeight, int frameCount)
    : width (pictureWidth)
    , height (pictureHeight)
    , frames (frameCount)
{
}

void DrawnPicture::place (const juce::Image& piece, int x, int y)
{
    // Converted to ARGB so that readRow can copy its lines directly as PixelARGB.
    pieces.push_back ({ piece.convertedToFormat (juce::Image::ARGB), x, y });
}

void DrawnPicture::readRow (int y, juce::PixelARGB* out) const
{
    // Copies the line as it is, so the whole image must hold at least width ARGB pixels per line.
    if (whole.isValid())
    {
        const juce::Image::BitmapData data (whole, juce::Image::BitmapData::readOnly);
        std::memcpy (out, data.getLinePointer (y), (size_t) width * sizeof (juce::PixelARGB));
        return;
    }
    // Clears the row first so that pixels no piece covers are transparent; a later piece
    // overwrites an earlier one where they overlap.
    std::memset (out, 0, (size_t) width * sizeof (juce::PixelARGB));
    for (const auto& piece : pieces)
    {
        if (y < piece.y || y >= piece.y + piece.image.getHeight())
            continue;
        // Clips columns; e.g. a piece 100 wide at x = -30 in a picture 50 wide gives from 30 and
        // to min(100, 80) = 80, so 50 pixels land at out[0..49].
        const auto from = std::max (0, -piece.x), to = std::min (piece.image.getWidth(), width - piece.x);
        if (to <= from)
            continue;
        const juce::Image::BitmapData data (piece.image, juce::Image::BitmapData::readOnly);
        std::memcpy (out + piece.x + from,
                     reinterpret_cast<const juce::PixelARGB*> (data.getLinePointer (y - piece.y)) + from,
                     (size_t) (to - from) * sizeof (juce::PixelARGB));
    }
}

juce::Image DrawnPicture::toImage() const
{
    if (whole.isValid())
        return whole;
    // Starts from a cleared image and fills each line through readRow.
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
        readRow (y, reinterpret_cast<juce::PixelARGB*> (data.getLinePointer (y)));
    return image;
}
