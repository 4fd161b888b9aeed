// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Reads back what the X server shows, so that a picture holds exactly the pixels of a real
// window (also those a hosted plug-in draws into its own child window).
namespace desktop
{
/** True when an X display can be opened (DISPLAY names a running server). */
bool hasDisplay();

/** The pixels of a rectangle of the screen, in screen pixels; an invalid image when the
    display cannot be read. */
juce::Image captureScreen (juce::Rectangle<int> area);

/** Where a component shows on the screen, in screen pixels (what captureScreen takes). */
juce::Rectangle<int> screenArea (const juce::Component& component);

/** Writes a picture as a PNG file, making its folder; false when the picture is invalid or the
    file cannot be written. */
bool writePng (const juce::Image& image, const juce::File& file);
} // namespace desktop
