// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Torvel::About
{
/** The About box's window: borderless, always on top, modal, and deleted when dismissed. A
    click on the content, a loss of keyboard focus, the escape key or the close action end it.
    It watches the editor it belongs to and goes away at once, synchronously, when the editor is
    deleted, so nothing of the box runs after the editor is gone. */
class DialogWindow : public juce::DialogWindow, private juce::ComponentListener
{
public:
    DialogWindow (juce::DialogWindow::LaunchOptions& options, float desktopScale);
    ~DialogWindow() override;

    void closeButtonPressed() override;
    void focusLost (FocusChangeType) override;
    /** Hidden (the escape key hides it before the modal manager deletes it): the animations stop. */
    void visibilityChanged() override;
    /** No frame of its own: the window is exactly the size of its content. */
    juce::BorderSize<int> getBorderThickness() override { return {}; }

private:
    void componentBeingDeleted (juce::Component&) override;
    void stopContent();

    juce::Component::SafePointer<juce::Component> editor;
};

/** Opens a new About box for the editor, centred on it and drawn at scale (the editor's
    current scale), modal and taking the keyboard focus. Returns the window, which deletes
    itself when dismissed; null when the editor is missing. */
DialogWindow* showAboutDialog (juce::Component* editor, float scale);
} // namespace Torvel::About
