// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Torvel
{
/** A list whose rows each carry a tick box, with a caption to its left. A click on the tick box,
    a double click or Return on a row turns it on or off; an empty list says why in its upper
    half. Subclasses say what the rows are and set themselves as the model once they know. */
class TickListBox : public juce::ListBox, protected juce::ListBoxModel
{
public:
    TickListBox (const juce::String& captionText, juce::Justification captionJustification,
                 const juce::String& emptyText);

    juce::Label& getCaption() noexcept { return caption; }

    void paint (juce::Graphics&) override;

protected:
    /** Turns one row on or off (the row may be out of range). */
    virtual void toggleRow (int row) = 0;

    /** The tick box left of the row height, the text after it, faded when off. */
    void drawTickedRow (juce::Graphics&, const juce::String& text, bool ticked, int width, int height);

    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int row) override;

private:
    const juce::String emptyMessage;
    juce::Label caption;
};
} // namespace Torvel
