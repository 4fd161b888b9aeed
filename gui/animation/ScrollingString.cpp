// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/animation/ScrollingString.h"

namespace Torvel::Animation
{
ScrollingString::ScrollingString (const juce::StringArray* linesToShow)
    : lines (linesToShow)
{
    startTimerHz (ticksPerSecond);
}

ScrollingString::~ScrollingString()
{
    stopTimer();
}

// With 15 lines at scale 1.5 the font is 24 high and the total height is 360.
void ScrollingString::setScale (float newScale)
{
    scale = newScale;
    font.setHeight (baseFontHeight * scale);
    const int numLines = lines != nullptr ? lines->size() : 0;
    totalHeight = juce::roundToInt ((float) numLines * font.getHeight());
}

void ScrollingString::setFont (const juce::Font& newFont)
{
    font = newFont;
}

void ScrollingString::paint (juce::Graphics& g)
{
    if (lines == nullptr)
        return;
    g.setFont (font);
    g.setColour (juce::Colours::white.darker (0.1f));
    int y = offset;
    int remaining = totalHeight;
    // Rows use the font height truncated to whole pixels. remaining stops the drawing once
    // totalHeight is used up.
    const int rowHeight = (int) font.getHeight();
    for (const auto& line : *lines)
    {
        const int row = juce::jmin (remaining, rowHeight);
        if (row <= 0)
            break;
        g.drawText (line, 0, y, getWidth(), row, juce::Justification::centred, true);
        y += row;
        remaining -= row;
    }
}

void ScrollingString::timerCallback()
{
    // Scrolling begins with the first line at the top edge. Once the whole block has moved above
    // the top (offset ≤ −totalHeight), it restarts at the component's bottom edge.
    if (offset > -totalHeight)
        --offset;
    else
        offset = getHeight();
    repaint();
}
} // namespace Torvel::Animation
