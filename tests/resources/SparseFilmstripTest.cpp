// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/SparseFilmstrip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

// The stored form of the microphone pictures: what is written reads back, and whatever the
// header claims is checked against the bytes before anything points into them.
namespace
{
// Builds a 650-wide strip of 444-high frames. The third piece sits exactly on the right and bottom
// edges (620 + 30 = 650, 400 + 44 = 444), so raising its width or height by one makes it overflow.
std::vector<std::uint8_t> threeFrames()
{
    std::vector<SparseFilmstrip::PieceToWrite> pieces (3);
    pieces[0] = { 10, 20, 30, 40, { 1, 2, 3, 4, 5 } };
    pieces[1] = { 0, 0, 0, 0, {} }; // nothing visible
    pieces[2] = { 620, 400, 30, 44, { 9, 8, 7 } };
    return SparseFilmstrip::write (650, 444, pieces);
}

// Stores value little-endian, least significant byte first, over the four bytes starting at offset
// at.
void setField (std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + (std::size_t) i] = (std::uint8_t) (value >> (8 * i));
}

// Field positions: header 16 bytes, then 24 per frame (x, y, width, height, offset, size).
constexpr std::size_t entry (int frame, int field)
{
    // For example, entry (2, 3) = 16 + 48 + 12 = 76, which is frame 2's height field; the
    // three-frame table ends at 16 + 72 = 88.
    return 16 + 24 * (std::size_t) frame + 4 * (std::size_t) field;
}
} // namespace

TEST (SparseFilmstrip, WhatIsWrittenReadsBack)
{
    const auto bytes = threeFrames();
    const auto strip = SparseFilmstrip::read (bytes.data(), bytes.size());
    ASSERT_TRUE (strip.has_value());
    EXPECT_EQ (strip->getWidth(), 650);
    EXPECT_EQ (strip->getFrameHeight(), 444);
    EXPECT_EQ (strip->getNumFrames(), 3);

    const auto first = strip->piece (0);
    EXPECT_EQ (first.x, 10);
    EXPECT_EQ (first.y, 20);
    EXPECT_EQ (first.width, 30);
    EXPECT_EQ (first.height, 40);
    ASSERT_EQ (first.size, 5u);
    EXPECT_EQ (std::memcmp (first.png, "\1\2\3\4\5", 5), 0);
    // A piece with nothing visible reads as empty and carries a null PNG pointer, not a pointer
    // into the data.
    EXPECT_TRUE (strip->piece (1).isEmpty());
    EXPECT_EQ (strip->piece (1).png, nullptr);
    const auto last = strip->piece (2);
    ASSERT_EQ (last.size, 3u);
    EXPECT_EQ (last.png[0], 9);
    // Frame indices outside 0..2 give an empty piece instead of a refusal.
    for (int frame : { -1, 3, 1000 })
        EXPECT_TRUE (strip->piece (frame).isEmpty()) << frame;
}

// Header fields sit at offset 0 (tag), 4 (width), 8 (frame height) and 12 (frame count).
TEST (SparseFilmstrip, RefusesWhatTheBytesDoNotHold)
{
    const struct
    {
        const char* what;
        std::function<void (std::vector<std::uint8_t>&)> spoil;
    } cases[] = {
        { "another tag", [] (auto& b) { b[0] = 'X'; } },
        { "cut inside the header", [] (auto& b) { b.resize (10); } },
        { "cut inside the frame table", [] (auto& b) { b.resize (entry (2, 3)); } },
        { "cut inside the last file", [] (auto& b) { b.pop_back(); } },
        { "no width", [] (auto& b) { setField (b, 4, 0); } },
        { "a huge frame height", [] (auto& b) { setField (b, 8, 1u << 20); } },
        { "no frames", [] (auto& b) { setField (b, 12, 0); } },
        { "more frames than the table holds", [] (auto& b) { setField (b, 12, 400); } },
        { "a piece beyond the frame's right edge", [] (auto& b) { setField (b, entry (0, 2), 641); } },
        { "a piece beyond the frame's bottom", [] (auto& b) { setField (b, entry (2, 3), 45); } },
        { "a negative position", [] (auto& b) { setField (b, entry (0, 0), (std::uint32_t) -5); } },
        { "a file inside the frame table", [] (auto& b) { setField (b, entry (0, 4), 8); } },
        { "a file beyond the end", [] (auto& b) { setField (b, entry (2, 4), 1u << 30); } },
        { "a file longer than the data", [] (auto& b) { setField (b, entry (2, 5), 0xffffffffu); } },
        { "a visible piece without a file", [] (auto& b) { setField (b, entry (0, 5), 0); } },
        { "an empty piece with a file", [] (auto& b) { setField (b, entry (1, 5), 2); } },
    };
    for (const auto& c : cases)
    {
        // Each case spoils a fresh valid strip, so exactly one field is wrong at a time.
        auto bytes = threeFrames();
        c.spoil (bytes);
        EXPECT_FALSE (SparseFilmstrip::read (bytes.data(), bytes.size()).has_value()) << c.what;
    }
    // A null pointer is refused even when a nonzero size is given.
    EXPECT_FALSE (SparseFilmstrip::read (nullptr, 100).has_value());
}
