// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/SparseFilmstrip.h"

#include <cstring>

namespace
{
// The header is 16 bytes: the tag, then width, frame height and frame count. Each frame entry is
// 24 bytes, made of six 32-bit fields.
constexpr char tag[4] = { 'T', 'V', 'S', 'F' };
constexpr std::size_t headerBytes = 16;
constexpr std::size_t entryBytes = 24;

// Assembles the field byte by byte, so the result is little-endian on any host and needs no
// alignment.
std::uint32_t readField (const std::uint8_t* p) noexcept
{
    return (std::uint32_t) p[0] | ((std::uint32_t) p[1] << 8) | ((std::uint32_t) p[2] << 16)
           | ((std::uint32_t) p[3] << 24);
}

void appendField (std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back ((std::uint8_t) (value >> shift));
}

bool inRange (std::uint32_t value, std::uint32_t low, std::uint32_t high) noexcept
{
    return value >= low && value <= high;
}
} // namespace

std::optional<SparseFilmstrip> SparseFilmstrip::read (const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*> (data);
    if (bytes == nullptr || size < headerBytes || std::memcmp (bytes, tag, sizeof (tag)) != 0)
        return std::nullopt;
    const auto width = readField (bytes + 4), frameHeight = readField (bytes + 8),
               frames = readField (bytes + 12);
    // The limits keep the entry table small: at most 4096 frames x 24 bytes + 16 = 98,320 bytes,
    // so filesStart cannot overflow.
    if (!inRange (width, 1, maxSide) || !inRange (frameHeight, 1, maxSide) || !inRange (frames, 1, maxFrames))
        return std::nullopt;
    // The PNG files start after the entry table. For 33 frames, that is 16 + 33 x 24 = 808 bytes.
    const auto filesStart = headerBytes + (std::size_t) frames * entryBytes;
    if (size < filesStart)
        return std::nullopt;

    SparseFilmstrip strip;
    strip.width = (int) width;
    strip.frameHeight = (int) frameHeight;
    strip.pieces.reserve (frames);
    for (std::uint32_t frame = 0; frame < frames; ++frame)
    {
        const auto* entry = bytes + headerBytes + (std::size_t) frame * entryBytes;
        // Once x <= width is known, the check compares w with width - x rather than x + w. This
        // keeps the unsigned arithmetic from wrapping.
        const auto x = readField (entry), y = readField (entry + 4);
        const auto w = readField (entry + 8), h = readField (entry + 12);
        const auto offset = (std::size_t) readField (entry + 16),
                   fileSize = (std::size_t) readField (entry + 20);
        // Unsigned fields: a negative position reads as a huge number and fails here.
        if (x > width || y > frameHeight || w > width - x || h > frameHeight - y)
            return std::nullopt;
        Piece piece{ (int) x, (int) y, (int) w, (int) h, nullptr, 0 };
        // An empty piece must claim no file. Its offset field is not checked.
        if (piece.isEmpty())
        {
            if (fileSize != 0)
                return std::nullopt;
        }
        else
        {
            // A file may not start inside the header or entry table. Checking offset > size first
            // keeps size - offset from wrapping.
            if (fileSize == 0 || offset < filesStart || offset > size || fileSize > size - offset)
                return std::nullopt;
            // The piece points straight into the caller's bytes, so the data must outlive the
            // strip.
            piece.png = bytes + offset;
            piece.size = fileSize;
        }
        strip.pieces.push_back (piece);
    }
    return strip;
}

std::vector<std::uint8_t> SparseFilmstrip::write (int width, int frameHeight,
                                                  const std::vector<PieceToWrite>& pieces)
{
    std::vector<std::uint8_t> out (tag, tag + sizeof (tag));
    appendField (out, (std::uint32_t) width);
    appendField (out, (std::uint32_t) frameHeight);
    appendField (out, (std::uint32_t) pieces.size());
    // Offsets are handed out in piece order, starting after the table. With two pieces, the first
    // file sits at 16 + 2 x 24 = 64. Empty pieces get offset and size 0 and take no space.
    auto offset = headerBytes + pieces.size() * entryBytes;
    for (const auto& piece : pieces)
    {
        const bool empty = piece.width <= 0 || piece.height <= 0;
        for (int field : { piece.x, piece.y, piece.width, piece.height })
            appendField (out, (std::uint32_t) field);
        appendField (out, empty ? 0u : (std::uint32_t) offset);
        appendField (out, empty ? 0u : (std::uint32_t) piece.png.size());
        offset += empty ? 0 : piece.png.size();
    }
    // Files are appended in the same order the offsets were assigned, so each stored offset
    // matches its file.
    for (const auto& piece : pieces)
        if (piece.width > 0 && piece.height > 0)
            out.insert (out.end(), piece.png.begin(), piece.png.end());
    return out;
}

SparseFilmstrip::Piece SparseFilmstrip::piece (int frame) const noexcept
{
    // Out-of-range frames return a default Piece, which isEmpty() reports as empty and whose png
    // is null.
    if (frame < 0 || frame >= getNumFrames())
        return {};
    return pieces[(std::size_t) frame];
}
