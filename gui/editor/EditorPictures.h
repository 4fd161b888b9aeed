#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Torvel::EditorPictures
{
/** Embedded picture 0..60 through the framework's image cache, so that a refresh, a
    second editor or switching back to a recently shown microphone does not decode it
    again; an invalid image when it does not decode. */
juce::Image cached (int index);
} // namespace Torvel::EditorPictures
