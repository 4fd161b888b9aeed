// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

// The caption shared by the bars' on/off toggles, their closed menus and the OUT/CLIP label: a
// short text with a thin bar under it that says whether the function is active. In a
// component h high, with b = max (0, h − 16) and t = min (b, 2), the bar is t high at
// y = 8 + b − t and the text sits centred above it; at the bars' height of 30 that is a
// 2-pixel bar at y 20 under text centred in y 8 to 18.
namespace Torvel::CaptionStyle
{
/** The bar, for a caption drawn in these bounds; inset narrows it on both sides. */
juce::Rectangle<float> barArea (juce::Rectangle<int> bounds, int inset = 0);
/** Where the text goes, centred with an ellipsis. */
juce::Rectangle<int> textArea (juce::Rectangle<int> bounds);
/** The accent when active, the theme grey at half brightness when not. */
juce::Colour barColour (bool active);

/** Fills the bar. */
void drawBar (juce::Graphics&, juce::Rectangle<int> bounds, bool active, int inset = 0);
/** Draws the text in the current font and colour. */
void drawText (juce::Graphics&, juce::Rectangle<int> bounds, const juce::String& text);

inline constexpr int textTop = 8;
inline constexpr int barMaximumHeight = 2;
inline constexpr float barCornerSize = 0.1f;
} // namespace Torvel::CaptionStyle
