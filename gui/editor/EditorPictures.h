#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Torvel::EditorPictures
{
/** Decodes embedded picture 0..60 afresh; an invalid image when it does not decode. */
juce::Image load (int index);

/** Embedded picture 0..60 through the framework's image cache (the large microphone strips:
    switching back to a recently shown microphone does not decode it again). */
juce::Image cached (int index);
} // namespace Torvel::EditorPictures
