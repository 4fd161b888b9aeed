// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/EditorPictures.h"

#include "resources/Artwork.h"

namespace Torvel::EditorPictures
{
juce::Image cached (int index)
{
    const auto blob = Artwork::picture (index);
    // Microphone pictures are refused here so that they never enter the image cache; a missing or
    // empty blob also gives an invalid image.
    if (blob.data == nullptr || blob.size == 0 || ArtworkLayout::isMicrophonePicture (index))
        return {};
    return juce::ImageCache::getFromMemory (blob.data, (int) blob.size);
}

PieceFilmstrip microphone (int index)
{
    // Any other number gives an empty filmstrip; a microphone picture is passed on undecoded, as
    // its stored bytes and size.
    if (!ArtworkLayout::isMicrophonePicture (index))
        return {};
    const auto blob = Artwork::picture (index);
    return { blob.data, blob.size };
}
} // namespace Torvel::EditorPictures
