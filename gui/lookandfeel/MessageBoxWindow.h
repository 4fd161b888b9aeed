// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Torvel
{
/** JUCE's message box in the V4 look, grown by a margin, with a text layout of its own: the
    title on one line wherever the window it belongs to leaves room for it. JUCE sizes the box
    from its message alone and balances the lines of title and message together, which can
    break a long title over three lines in a narrow box; this box widens, up to the width of
    the component it is shown for, until the title fits, and sets the title smaller only where
    even that is too narrow. The box keeps the size that layout gives it.

    The box's window exists from its construction and is sized again for its text and for each
    button; a window manager slow to handle those requests can apply an earlier, smaller size
    after the last one, which leaves the buttons outside the window. A box resized from
    outside takes its size back, a few times at most, so that a window manager that insists on
    a size has the last word. */
class MessageBoxWindow : public juce::AlertWindow, private juce::AsyncUpdater
{
public:
    MessageBoxWindow (const juce::String& title, const juce::String& message, juce::MessageBoxIconType icon,
                      juce::Component* associatedComponent);

    /** Lays the box out for its look-and-feel, with the margin; JUCE calls it when the
        look-and-feel changes, the creator once all buttons are added. */
    void lookAndFeelChanged() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    /** The lines the title takes in the box's text (0 before the box is laid out). */
    int getTitleLineCount() const;
    /** The font the title is drawn with: the look-and-feel's, or smaller where it must be. */
    const juce::Font& getTitleFont() const noexcept { return titleFont; }
    /** The width the text is laid out in. */
    int getTextWidth() const noexcept { return textWidth; }

    /** What the V4 look adds to JUCE's tight layout, in width and height. */
    static constexpr int margin = 50;
    /** The space JUCE leaves for the icon, and its gap between the text and each side. */
    static constexpr int iconWidth = 80, edgeGap = 10;
    /** The smallest a title is set, as a share of the look-and-feel's title height. */
    static constexpr float minimumTitleScale = 0.75f;

private:
    void handleAsyncUpdate() override;
    /** Our layout over JUCE's: size, text and buttons. */
    void layOut();

    juce::Component::SafePointer<juce::Component> associated;
    juce::String messageText; // AlertWindow keeps its own to itself
    juce::TextLayout textLayout;
    juce::Font titleFont;
    int textWidth = 0;
    bool ownLayout = false;
    juce::Rectangle<int> laidOut; // the size the last layout gave the box; empty before it
    int restoresLeft = 3;
};
} // namespace Torvel
