// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/devices/TickListBox.h"

namespace Torvel
{
// The list box starts with no model; subclasses call setModel once their rows exist.
TickListBox::TickListBox (const juce::String& captionText, juce::Justification captionJustification,
                          const juce::String& emptyText)
    : juce::ListBox ({}, nullptr)
    , emptyMessage (emptyText)
    , caption ({}, captionText)
{
    caption.setJustificationType (captionJustification);
    // Passing true to attachToComponent places the caption to the list's left and keeps it there
    // as the list moves or resizes.
    caption.attachToComponent (this, true);
}

void TickListBox::paint (juce::Graphics& g)
{
    juce::ListBox::paint (g);

    // The empty message is painted over the list box's own drawing, and only when there are no
    // rows.
    if (getNumRows() > 0)
        return;

    g.setColour (juce::Colours::grey);
    g.setFont (getRowHeight() * 0.5f);
    // The message occupies the list's upper half, centred, in a font half the row height, and is
    // shortened with an ellipsis when too wide.
    g.drawText (emptyMessage, juce::Rectangle<int> (getWidth(), getHeight() / 2),
                juce::Justification::centred, true);
}

void TickListBox::drawTickedRow (juce::Graphics& g, const juce::String& text, bool ticked, int width,
                                 int height)
{
    // The tick box ends where the row height does; a click left of that point hits it.
    const int textLeft = getRowHeight();
    // Example with 22-pixel rows drawn 22 high: the box is 16.5 square, spans x 5.5 to 22, and
    // sits 2.75 from the top.
    const float boxSize = height * 0.75f;
    getLookAndFeel().drawTickBox (g, *this, textLeft - boxSize, (height - boxSize) / 2.0f, boxSize, boxSize,
                                  ticked, true, true, false);

    // The text begins 5 pixels past the row height and takes the rest of the row's width.
    const juce::Rectangle<int> textArea (textLeft + 5, 0, width - textLeft - 5, height);
    juce::AttributedString rowText (text);
    // Rows that are off draw their text at 60% of the list's text colour alpha.
    rowText.setColour (
        findColour (juce::ListBox::textColourId, true).withMultipliedAlpha (ticked ? 1.0f : 0.6f));
    rowText.setFont (textArea.getHeight() * 0.6f);
    rowText.setJustification (juce::Justification::centredLeft);
    // No word wrap, so a long name stays on one line within the layout's width.
    rowText.setWordWrap (juce::AttributedString::WordWrap::none);

    juce::TextLayout layout;
    layout.createLayout (rowText, (float) textArea.getWidth(), (float) textArea.getHeight());
    layout.draw (g, textArea.toFloat());
}

void TickListBox::listBoxItemClicked (int row, const juce::MouseEvent& click)
{
    // Every click selects its row, but only a click left of the row height toggles it, matching
    // where drawTickedRow ends the box.
    selectRow (row);
    if (click.x < getRowHeight())
        toggleRow (row);
}

void TickListBox::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    toggleRow (row);
}

void TickListBox::returnKeyPressed (int row)
{
    // Return passes on the list box's chosen row, which may be out of range; toggleRow is required
    // to accept that.
    toggleRow (row);
}
} // namespace Torvel
