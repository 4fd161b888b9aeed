// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// A filmstrip stored frame by frame: each frame keeps only the rectangle that holds visible
// pixels, as a PNG file of its own; everything outside it is transparent. A tall, mostly empty
// strip shown one frame at a time is then decoded one small piece at a time, never whole.
//
// Layout, little-endian 32-bit fields: "TVSF", width, frame height, frame count; then for each
// frame its piece's x, y, width, height (within the frame) and its PNG file's offset (from the
// start) and size; then the PNG files. An empty piece (no visible pixel) has no file.
class SparseFilmstrip
{
public:
    struct Piece
    {
        int x = 0, y = 0, width = 0, height = 0;
        const std::uint8_t* png = nullptr;
        std::size_t size = 0;

        bool isEmpty() const noexcept { return width <= 0 || height <= 0; }
    };

    struct PieceToWrite
    {
        int x = 0, y = 0, width = 0, height = 0;
        std::vector<std::uint8_t> png;
    };

    static constexpr int maxSide = 16384;
    static constexpr int maxFrames = 4096;

    /** Checks everything the header claims against the bytes (the data is not copied and must
        outlive the result): nothing for a wrong tag, sizes out of range, a piece outside its
        frame or a file outside the data. The PNG files themselves are not looked into. */
    static std::optional<SparseFilmstrip> read (const void* data, std::size_t size);

    /** The stored form of a strip of pieces.size() frames. */
    static std::vector<std::uint8_t> write (int width, int frameHeight,
                                            const std::vector<PieceToWrite>& pieces);

    int getWidth() const noexcept { return width; }
    int getFrameHeight() const noexcept { return frameHeight; }
    int getNumFrames() const noexcept { return (int) pieces.size(); }

    /** Frame 0..frames − 1; an empty piece for any other number. */
    Piece piece (int frame) const noexcept;

private:
    SparseFilmstrip() = default;

    int width = 0, frameHeight = 0;
    std::vector<Piece> pieces;
};
