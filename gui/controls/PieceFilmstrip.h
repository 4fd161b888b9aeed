// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "resources/SparseFilmstrip.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <utility>
#include <vector>

namespace Torvel
{
/** A filmstrip kept in its stored form (SparseFilmstrip) and decoded a frame at a time: only
    the frames drawn lately are held as pixels, each no larger than the part of the frame that
    holds something. For the microphone pictures, which would take 38 MB each as whole strips. */
class PieceFilmstrip
{
public:
    PieceFilmstrip() = default;
    /** The stored bytes, not copied (they must outlive this); unreadable ones give an empty
        filmstrip, which draws nothing. */
    PieceFilmstrip (const void* data, std::size_t size);

    bool isEmpty() const noexcept { return !stored.has_value(); }
    /** The stored bytes' address: the same picture has the same source. */
    const void* getSource() const noexcept { return source; }
    int getNumFrames() const noexcept { return stored ? stored->getNumFrames() : 0; }
    int getFrameWidth() const noexcept { return stored ? stored->getWidth() : 0; }
    int getFrameHeight() const noexcept { return stored ? stored->getFrameHeight() : 0; }

    struct Frame
    {
        juce::Image image;         // invalid when the frame is empty or does not decode
        juce::Point<int> position; // of the image within the frame
    };

    /** Frame index (limited to the strip), decoded when it is not among the last ones drawn. */
    const Frame& frame (int index);

    /** Draws a frame at its natural size with the frame's top-left corner at (x, y). */
    void drawFrameAt (juce::Graphics&, int index, int x, int y);

    /** How many frames are held decoded (at most framesKept), and their pixels together. */
    int getNumDecodedFrames() const noexcept { return (int) decoded.size(); }
    std::int64_t getDecodedPixelCount() const noexcept;

    /** Every frame decoded and stacked into one strip (frame width × frame height × frames):
        for tools and tests, never for the editor. */
    juce::Image toStrip() const;

    /** A stored picture of either kind as one image: a SparseFilmstrip's frames stacked, any
        other data through the image decoder (invalid when it does not decode). For tools and
        tests. */
    static juce::Image decodeWhole (const void* data, std::size_t size);

    /** A distance drag moves through neighbouring frames and back. */
    static constexpr int framesKept = 3;

private:
    Frame decode (int index) const;

    const void* source = nullptr;
    std::optional<SparseFilmstrip> stored;
    /** The latest first. */
    std::vector<std::pair<int, Frame>> decoded;
};
} // namespace Torvel
