#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Torvel
{
/** JUCE's message box in the V4 look (its tight layout, grown by a margin, the buttons moved
    down into it), which keeps the size that layout gives it.

    The box's window exists from its construction and is sized again for its text and for each
    button; a window manager slow to handle those requests can apply an earlier, smaller size
    after the last one, which leaves the buttons outside the window. A box resized from
    outside takes its size back, a few times at most, so that a window manager that insists on
    a size has the last word. */
class MessageBoxWindow : public juce::AlertWindow, private juce::AsyncUpdater
{
public:
    using juce::AlertWindow::AlertWindow;

    /** Lays the box out for its look-and-feel, with the margin; JUCE calls it when the
        look-and-feel changes, the creator once all buttons are added. */
    void lookAndFeelChanged() override;
    void resized() override;

private:
    void handleAsyncUpdate() override;

    juce::Rectangle<int> laidOut; // the size the last layout gave the box; empty before it
    int restoresLeft = 3;
};
} // namespace Torvel
