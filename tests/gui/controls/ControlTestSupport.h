// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/desktop/StandaloneEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Helpers of the control tests: filmstrips whose frames tell which one was drawn, mouse events
// made by hand, and a plug-in editor to hold controls that show value bubbles.
namespace controltest
{
/** A filmstrip of opaque frames, frame k filled with red = k, green 0x40, blue 0x80, so one
    pixel of a painting tells which frame was drawn. */
inline juce::Image codedFilmstrip (int frames, int width, int frameHeight)
{
    juce::Image image (juce::Image::ARGB, width, frames * frameHeight, true);
    juce::Graphics g (image);
    for (int k = 0; k < frames; ++k)
    {
        g.setColour (juce::Colour ((juce::uint8) k, (juce::uint8) 0x40, (juce::uint8) 0x80));
        g.fillRect (0, k * frameHeight, width, frameHeight);
    }
    return image;
}

/** The frame whose colour the pixel holds; −1 when it holds none (transparent, or blended). */
inline int frameAt (const juce::Image& painted, int x, int y)
{
    const auto c = painted.getPixelAt (x, y);
    if (c.getAlpha() != 255 || c.getGreen() != 0x40 || c.getBlue() != 0x80)
        return -1;
    return c.getRed();
}

/** A mouse event at a point of a component, as JUCE delivers one to it. */
inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position,
                                    juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                    int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (
        juce::Desktop::getInstance().getMainMouseSource(), position, mods,
        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
        juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
        juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, clicks, false);
}

/** Counts how often a component is shown or hidden. */
struct VisibilityCounter : juce::ComponentListener
{
    void componentVisibilityChanged (juce::Component&) override { ++changes; }
    int changes = 0;
};

/** A plug-in editor that holds whatever controls a test puts into it. */
class TestEditor : public desktop::StandaloneEditor
{
public:
    explicit TestEditor (int width = 300, int height = 200) { setSize (width, height); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff202020)); }
};
} // namespace controltest
