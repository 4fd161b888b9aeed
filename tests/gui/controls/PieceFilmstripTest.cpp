// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/PieceFilmstrip.h"
#include "gui/controls/TorvelMicSliderJ5.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

// A filmstrip decoded a frame at a time: the frames it holds, their size, and a pad that draws
// it exactly as it draws the same picture given whole.
namespace
{
constexpr int stripWidth = 160, frameHeight = 120, frames = 6, emptyFrame = 3;

// Frame k: a soft translucent disc that moves and shrinks with k, and a shadowed bar; frame 3
// holds nothing. Stored as the pieces around what each frame shows.
std::vector<std::uint8_t> storedStrip()
{
    std::vector<SparseFilmstrip::PieceToWrite> pieces;
    for (int k = 0; k < frames; ++k)
    {
        SparseFilmstrip::PieceToWrite piece;
        if (k != emptyFrame)
        {
            piece.x = 10 + 12 * k;
            piece.y = 5 + 4 * k;
            piece.width = 70 - 6 * k;
            piece.height = 90 - 8 * k;
            juce::Image image (juce::Image::ARGB, piece.width, piece.height, true);
            juce::Graphics g (image);
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xf0d0a060), 4.0f, 4.0f,
                                                     juce::Colour (0x20203040), (float) piece.width,
                                                     (float) piece.height, true));
            g.fillEllipse (2.5f, 2.5f, (float) piece.width - 5.0f, (float) piece.height - 8.0f);
            g.setColour (juce::Colour (0x80000000));
            g.fillRect (2, piece.height - 5, piece.width - 4, 3);
            juce::MemoryOutputStream png;
            juce::PNGImageFormat().writeImageToStream (image, png);
            piece.png.assign (static_cast<const std::uint8_t*> (png.getData()),
                              static_cast<const std::uint8_t*> (png.getData()) + png.getDataSize());
        }
        pieces.push_back (std::move (piece));
    }
    return SparseFilmstrip::write (stripWidth, frameHeight, pieces);
}

// The largest difference of any premultiplied channel of any pixel; 256 for different sizes.
int largestDifference (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return 256;
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = *reinterpret_cast<const juce::PixelARGB*> (da.getPixelPointer (x, y));
            const auto q = *reinterpret_cast<const juce::PixelARGB*> (db.getPixelPointer (x, y));
            largest = std::max ({ largest, std::abs (p.getAlpha() - q.getAlpha()),
                                  std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                  std::abs (p.getBlue() - q.getBlue()) });
        }
    return largest;
}
} // namespace

TEST (PieceFilmstrip, DecodesOnlyTheFramesDrawnLatelyAtTheirPiecesSize)
{
    const auto bytes = storedStrip();
    Torvel::PieceFilmstrip strip (bytes.data(), bytes.size());
    ASSERT_FALSE (strip.isEmpty());
    EXPECT_EQ (strip.getNumFrames(), frames);
    EXPECT_EQ (strip.getFrameWidth(), stripWidth);
    EXPECT_EQ (strip.getFrameHeight(), frameHeight);
    EXPECT_EQ (strip.getNumDecodedFrames(), 0);

    // Each frame is held at its piece's size, never the frame's; only the last few stay.
    for (int k : { 0, 1, 2, 4, 5, 1, 1, 0 })
    {
        const auto& frame = strip.frame (k);
        ASSERT_TRUE (frame.image.isValid()) << k;
        EXPECT_EQ (frame.image.getBounds(), juce::Rectangle<int> (70 - 6 * k, 90 - 8 * k)) << k;
        EXPECT_EQ (frame.position, juce::Point<int> (10 + 12 * k, 5 + 4 * k)) << k;
        EXPECT_LE (strip.getNumDecodedFrames(), Torvel::PieceFilmstrip::framesKept);
    }
    EXPECT_FALSE (strip.frame (emptyFrame).image.isValid());
    // Out-of-range frames are limited to the strip.
    EXPECT_EQ (strip.frame (-4).position, strip.frame (0).position);
    EXPECT_EQ (strip.frame (99).position, strip.frame (frames - 1).position);
    EXPECT_LE (strip.getDecodedPixelCount(), (std::int64_t) Torvel::PieceFilmstrip::framesKept * 70 * 90);

    // Stacked again, the frames make the whole strip, transparent outside the pieces.
    const auto whole = strip.toStrip();
    ASSERT_EQ (whole.getBounds(), juce::Rectangle<int> (stripWidth, frameHeight * frames));
    EXPECT_EQ (guitest::paintedBounds (
                   whole.getClippedImage ({ 0, emptyFrame * frameHeight, stripWidth, frameHeight })),
               juce::Rectangle<int>());
    const auto first = guitest::paintedBounds (whole.getClippedImage ({ 0, 0, stripWidth, frameHeight }));
    EXPECT_FALSE (first.isEmpty());
    EXPECT_TRUE (juce::Rectangle<int> (10, 5, 70, 90).contains (first)) << first.toString();
}

TEST (PieceFilmstrip, UnreadableDataGivesAnEmptyStripThatDrawsNothing)
{
    const std::uint8_t junk[] = { 'T', 'V', 'S', 'F', 1, 2, 3 };
    for (const auto& [data, size] : { std::pair<const void*, std::size_t> (nullptr, 0),
                                      std::pair<const void*, std::size_t> (junk, sizeof (junk)) })
    {
        Torvel::PieceFilmstrip strip (data, size);
        EXPECT_TRUE (strip.isEmpty());
        EXPECT_EQ (strip.getNumFrames(), 0);
        EXPECT_FALSE (strip.frame (0).image.isValid());
        EXPECT_FALSE (strip.toStrip().isValid());
        const auto painted =
            guitest::paintWith (50, 50, [&] (juce::Graphics& g) { strip.drawFrameAt (g, 0, 0, 0); });
        EXPECT_EQ (guitest::countOpaque (painted), 0);
    }
}

// The pad draws the stored form as the same picture given whole, at the editor's smallest, an
// odd and its largest scale, for both mirrorings and every frame: pixel for pixel where the
// pieces land on whole pixels, within one step of rounding where they do not.
TEST (PieceFilmstrip, PadDrawsTheStoredFormAsTheWholeStrip)
{
    const auto bytes = storedStrip();
    const auto whole = Torvel::PieceFilmstrip (bytes.data(), bytes.size()).toStrip();
    for (bool xForward : { true, false })
        for (float scale : { 0.5f, 0.615f, 1.0f })
            for (float y : { 0.0f, 0.2f, 0.5f, 0.61f, 1.0f })
            {
                SCOPED_TRACE (juce::String (xForward ? "forward" : "mirrored") + " scale "
                              + juce::String (scale) + " y " + juce::String (y));
                auto paint = [&] (bool stored)
                {
                    TorvelMicSliderJ5 pad ("pad");
                    pad.xForward = xForward;
                    pad.setSize (300, 260);
                    if (stored)
                        pad.setFrames (Torvel::PieceFilmstrip (bytes.data(), bytes.size()));
                    else
                        pad.setImage (whole, frames);
                    pad.setHandleSize (50, 80);
                    pad.setDragArea (20, 30, 200, 100);
                    pad.setImageOffset (0, -7);
                    pad.setValueX (0.37f, juce::dontSendNotification);
                    pad.setValueY (y, juce::dontSendNotification);
                    return guitest::paintComponent (pad, scale);
                };
                const auto fromWhole = paint (false);
                if ((int) std::ceil ((float) (frames - 1) * y) != emptyFrame)
                {
                    EXPECT_GT (guitest::countOpaque (fromWhole), 0);
                }
                EXPECT_LE (largestDifference (paint (true), fromWhole), scale == 0.615f ? 1 : 0);
            }
}

TEST (PieceFilmstrip, PadKeepsTheDecodedFramesWhenGivenTheSamePictureAgain)
{
    const auto bytes = storedStrip();
    TorvelMicSliderJ5 pad ("pad");
    pad.setSize (300, 260);
    pad.setFrames (Torvel::PieceFilmstrip (bytes.data(), bytes.size()));
    guitest::paintComponent (pad);
    EXPECT_EQ (pad.getFrames().getNumDecodedFrames(), 1);
    pad.setFrames (Torvel::PieceFilmstrip (bytes.data(), bytes.size()));
    EXPECT_EQ (pad.getFrames().getNumDecodedFrames(), 1);

    // A whole picture replaces the stored one and lets its frames go.
    pad.setImage (juce::Image (juce::Image::ARGB, 10, 60, true), frames);
    EXPECT_TRUE (pad.getFrames().isEmpty());
    EXPECT_EQ (pad.getFrames().getNumDecodedFrames(), 0);
}
