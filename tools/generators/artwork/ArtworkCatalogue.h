// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DrawnPicture.h"
#include "PaintKit.h"
#include "PngEncoder.h"
#include "resources/ArtworkLayout.h"

#include <functional>
#include <string>
#include <vector>

// Every picture the generator writes: its file, the layout the table demands of it, how it is
// stored and the painter that draws it. The same entry drives drawing and checking.
struct ArtworkEntry
{
    std::string fileName;
    ArtworkLayout::Picture layout;
    PngEncoder::Format format;
    std::function<DrawnPicture (const ArtworkLayout::Picture&)> paint;
};

// The 61 pictures in picture-number order, then the logo strip.
std::vector<ArtworkEntry> artworkCatalogue();

// Whether a drawn picture has the size and frame layout the table demands; the generator writes
// nothing that does not.
bool matchesLayout (const DrawnPicture& drawn, const ArtworkLayout::Picture& layout);

// File name of picture n (.png, or .strip for a microphone's SparseFilmstrip) and of the logo
// strip, as the build embeds them.
std::string pictureFileName (int index);
inline const char* logoStripFileName = "logo_strip.png";
