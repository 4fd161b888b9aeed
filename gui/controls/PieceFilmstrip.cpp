// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/PieceFilmstrip.h"

#include <algorithm>
#include <cstring>

namespace Torvel
{
// The source address is kept only as the picture's identity; the bytes stay where they are.
PieceFilmstrip::PieceFilmstrip (const void* data, std::size_t size)
    : source (data)
    , stored (SparseFilmstrip::read (data, size))
{
}

// Builds a frame from one stored piece: the PNG is decoded at the piece's size and placed at its
// offset inside the frame. An empty piece gives an invalid image.
PieceFilmstrip::Frame PieceFilmstrip::decode (int index) const
{
    const auto piece = stored->piece (index);
    if (piece.isEmpty())
        return {};
    // The stream reads the stored bytes in place, without copying them.
    juce::MemoryInputStream in (piece.png, piece.size, false);
    auto image = juce::PNGImageFormat().decodeImage (in);
    // A file that disagrees with its entry would draw outside the frame: leave the frame empty.
    if (!image.isValid() || image.getWidth() != piece.width || image.getHeight() != piece.height)
        return {};
    return { image, { piece.x, piece.y } };
}

// A most-recently-used cache of at most framesKept decoded frames. A hit is moved to the front; a
// miss drops the oldest frame from the back and decodes the new one at the front. The returned
// reference points into the vector, so it is valid only until the next call.
const PieceFilmstrip::Frame& PieceFilmstrip::frame (int index)
{
    static const Frame none;
    if (!stored)
        return none;
    // An out-of-range index gives the nearest end, so −1 reads frame 0.
    index = juce::jlimit (0, getNumFrames() - 1, index);
    for (size_t i = 0; i < decoded.size(); ++i)
        if (decoded[i].first == index)
        {
            // Moves entry i to the front and keeps the others in their order, so the back stays
            // the least recently drawn.
            std::rotate (decoded.begin(), decoded.begin() + (std::ptrdiff_t) i,
                         decoded.begin() + (std::ptrdiff_t) i + 1);
            return decoded.front().second;
        }
    if ((int) decoded.size() >= framesKept)
        decoded.pop_back();
    decoded.insert (decoded.begin(), { index, decode (index) });
    return decoded.front().second;
}

void PieceFilmstrip::drawFrameAt (juce::Graphics& g, int index, int x, int y)
{
    const auto& f = frame (index);
    if (f.image.isValid())
        g.drawImageAt (f.image, x + f.position.x, y + f.position.y);
}

std::int64_t PieceFilmstrip::getDecodedPixelCount() const noexcept
{
    std::int64_t pixels = 0;
    for (const auto& [index, f] : decoded)
        if (f.image.isValid())
            pixels += (std::int64_t) f.image.getWidth() * f.image.getHeight();
    return pixels;
}

juce::Image PieceFilmstrip::toStrip() const
{
    if (!stored)
        return {};
    // The strip is cleared to transparent, and frame n starts at row n × frame height.
    juce::Image strip (juce::Image::ARGB, getFrameWidth(), getFrameHeight() * getNumFrames(), true);
    const juce::Image::BitmapData out (strip, juce::Image::BitmapData::writeOnly);
    for (int index = 0; index < getNumFrames(); ++index)
    {
        const auto f = decode (index);
        if (!f.image.isValid())
            continue;
        // The piece is converted to ARGB so that each of its rows copies byte for byte into the
        // ARGB strip.
        const auto piece = f.image.convertedToFormat (juce::Image::ARGB);
        const juce::Image::BitmapData in (piece, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < piece.getHeight(); ++y)
            std::memcpy (out.getPixelPointer (f.position.x, index * getFrameHeight() + f.position.y + y),
                         in.getLinePointer (y), (size_t) piece.getWidth() * sizeof (juce::PixelARGB));
    }
    return strip;
}

// Tries the sparse format first and falls back to the generic image decoders when that reading
// comes out empty.
juce::Image PieceFilmstrip::decodeWhole (const void* data, std::size_t size)
{
    if (data == nullptr || size == 0)
        return {};
    if (const PieceFilmstrip strip (data, size); !strip.isEmpty())
        return strip.toStrip();
    return juce::ImageFileFormat::loadFrom (data, size);
}
} // namespace Torvel
