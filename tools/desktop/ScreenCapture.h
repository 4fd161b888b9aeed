#pragma once

#include <juce_graphics/juce_graphics.h>

// Reads back what the X server shows, so that a picture holds exactly the pixels of a real
// window (also those a hosted plug-in draws into its own child window).
namespace desktop
{
/** True when an X display can be opened (DISPLAY names a running server). */
bool hasDisplay();

/** The pixels of a rectangle of the screen, in screen pixels; an invalid image when the
    display cannot be read. */
juce::Image captureScreen (juce::Rectangle<int> area);
} // namespace desktop
