// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/Torvel2StateButton.h"

// Clicking toggles the stored state, and frameFor reads that state rather than the pointer, so a
// press alone does not light the button.
Torvel2StateButton::Torvel2StateButton (const juce::String& name)
    : juce::Button (name)
{
    setClickingTogglesState (true);
}

void Torvel2StateButton::setImage (const juce::Image& image)
{
    // Two frames, off then on; the repaint shows the new picture at once.
    strip.set (image, 2);
    repaint();
}

int Torvel2StateButton::frameFor (bool down) const noexcept
{
    // With clicks toggling, a held press does not light the frame; otherwise the button lights
    // only while pressed.
    const bool lit = getClickingTogglesState() ? getToggleState() : down;
    return lit ? 1 : 0;
}

void Torvel2StateButton::paintButton (juce::Graphics& g, bool, bool down)
{
    strip.drawFrame (g, frameFor (down), getLocalBounds());
}
