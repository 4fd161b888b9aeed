// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "resources/ArtworkLayout.h"
#include "resources/EmbeddedData.h"

#include <cstddef>

// The editor's pictures, generated at build time and linked into the plug-in: the 61 pictures of
// the picture table and the About box's logo strip. Each is a PNG file for the image decoder
// (juce::ImageFileFormat::loadFrom, juce::ImageCache::getFromMemory), except the microphone
// pictures (ArtworkLayout::isMicrophonePicture), which are SparseFilmstrips: one small PNG file
// per frame. ArtworkLayout gives each picture's size and frames.
class Artwork
{
public:
    static constexpr int pictureCount = ArtworkLayout::pictureCount;

    // The stored picture 0..60; empty (null, 0) for any other number.
    static EmbeddedBlob picture (int index) noexcept;

    // The PNG file of the logo strip.
    static EmbeddedBlob logoStrip() noexcept;

    // Size and frame layout of picture 0..60; all zero for any other number.
    static ArtworkLayout::Picture layout (int index) noexcept;

    // Bytes of all embedded pictures together.
    static std::size_t totalBytes() noexcept;
};
