// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/lookandfeel/ScaledTooltipWindow.h"

#include <cmath>

namespace Torvel
{
namespace
{
    // The tip's distance from the pointer: the pointer itself does not grow with the editor.
    constexpr int gapRight = 24, gapLeft = 12, gapY = 6;
} // namespace

// Bounds and drawing both come from this one layout, so the measured size matches the drawn text.
// At scale 2 the bold font is 26 high and lines break at 800 pixels.
juce::TextLayout ScaledTooltipWindow::LookAndFeel::layoutText (const juce::String& text,
                                                               juce::Colour colour) const
{
    juce::AttributedString s;
    s.setJustification (juce::Justification::centred);
    s.append (text, juce::Font (fontHeight * scale, juce::Font::bold), colour);
    juce::TextLayout layout;
    // Balanced line lengths break a long tip into lines of similar width, not into one full line
    // and a short remainder.
    layout.createLayoutWithBalancedLineLengths (s, maxTextWidth * scale);
    return layout;
}

juce::Rectangle<int> ScaledTooltipWindow::LookAndFeel::getTooltipBounds (const juce::String& tipText,
                                                                         juce::Point<int> screenPos,
                                                                         juce::Rectangle<int> parentArea)
{
    const auto layout = layoutText (tipText, juce::Colours::black);
    // Worked example at scale 2: a layout 100 wide and 20 high gives a box of 100 + 2·7·2 = 128 by
    // 20 + 2·3·2 = 32 pixels.
    const auto w = (int) (layout.getWidth() + 2.0f * marginX * scale);
    const auto h = (int) (layout.getHeight() + 2.0f * marginY * scale);
    // With the pointer in the right half the tip goes to its left, and in the lower half above it,
    // so the tip grows toward the centre. The gaps stay unscaled, and constrainedWithin moves any
    // overhang back inside parentArea.
    return juce::Rectangle<int> (
               screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + gapLeft) : screenPos.x + gapRight,
               screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + gapY) : screenPos.y + gapY, w, h)
        .constrainedWithin (parentArea);
}

void ScaledTooltipWindow::LookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width,
                                                    int height)
{
    const auto bounds = juce::Rectangle<int> (width, height).toFloat();
    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRoundedRectangle (bounds, cornerSize * scale);
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    // The stroke is scale wide on a rectangle inset by half of it, so the outline lies wholly
    // inside the window rather than half outside.
    g.drawRoundedRectangle (bounds.reduced (0.5f * scale), cornerSize * scale, scale);
    layoutText (text, findColour (juce::TooltipWindow::textColourId)).draw (g, bounds);
}

ScaledTooltipWindow::ScaledTooltipWindow (juce::Component* parent, int delayMs)
    : juce::TooltipWindow (parent, delayMs)
{
    // The window draws through its member look-and-feel, which lives exactly as long as the
    // window.
    setLookAndFeel (&lookAndFeel);
}

ScaledTooltipWindow::~ScaledTooltipWindow()
{
    // Detached here, in the destructor's body, because members are destroyed only after it runs.
    setLookAndFeel (nullptr);
}

void ScaledTooltipWindow::setScale (float newScale)
{
    // A NaN or infinite scale becomes 1; any other is clamped, so 10 becomes 8 and 0.1 becomes
    // 0.25.
    newScale = std::isfinite (newScale) ? juce::jlimit (0.25f, 8.0f, newScale) : 1.0f;
    // Setting the same scale again leaves a showing tip in place.
    if (newScale == lookAndFeel.scale)
        return;
    lookAndFeel.scale = newScale;
    // A tip that shows goes, rather than stay at the old size; the next hover brings it back.
    hideTip();
}
} // namespace Torvel
