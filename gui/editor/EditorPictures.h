// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/controls/PieceFilmstrip.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

namespace Torvel::EditorPictures
{
/** Embedded picture 0..24 through the framework's image cache, so that a refresh or a second
    editor does not decode it again; an invalid image when it does not decode. */
juce::Image cached (int index);

/** Microphone picture 25..60 in its stored form, decoded a frame at a time by whoever draws it
    (never whole, and never through the image cache); empty for any other number. */
PieceFilmstrip microphone (int index);
} // namespace Torvel::EditorPictures
