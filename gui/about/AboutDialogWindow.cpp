// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/about/AboutDialogWindow.h"

#include "gui/about/AboutContent.h"
#include "gui/common/EditorConstants.h"

namespace Torvel::About
{
// The fourth base argument (true) puts the window on the desktop. editor is a SafePointer, so it
// reads null once the editor is deleted.
DialogWindow::DialogWindow (juce::DialogWindow::LaunchOptions& options, float desktopScale)
    : juce::DialogWindow (options.dialogTitle, options.dialogBackgroundColour,
                          options.escapeKeyTriggersCloseButton, true, desktopScale)
    , editor (options.componentToCentreAround)
{
    // The frame goes before the content, so that the window takes exactly the content's size.
    setUsingNativeTitleBar (false);
    setTitleBarHeight (0);
    setResizable (false, false);
    setAlwaysOnTop (true);
    // Passing true sizes the window to the content, which takes ownership out of the options.
    setContentOwned (options.content.release(), true);
    // This needs the size set just above, so it must come after setContentOwned.
    centreAroundComponent (options.componentToCentreAround, getWidth(), getHeight());
    // Registering here is what lets componentBeingDeleted close the box together with the editor.
    if (editor != nullptr)
        editor->addComponentListener (this);
}

DialogWindow::~DialogWindow()
{
    // Stops the content's timers before the base destructor deletes the content.
    stopContent();
    if (editor != nullptr)
        editor->removeComponentListener (this);
}

void DialogWindow::stopContent()
{
    if (auto* content = dynamic_cast<Content*> (getContentComponent()))
        content->stopAnimations();
}

void DialogWindow::closeButtonPressed()
{
    // The modal manager lets go of a modal component that is deleted under it.
    delete this;
}

void DialogWindow::focusLost (FocusChangeType)
{
    stopContent();
    // The modal state was entered with deleteWhenDismissed set, so leaving it lets the modal
    // manager delete the window.
    exitModalState (0);
}

void DialogWindow::visibilityChanged()
{
    // The base handling runs first; the animations are then stopped only when the window is
    // hidden.
    juce::DialogWindow::visibilityChanged();
    if (!isVisible())
        stopContent();
}

void DialogWindow::componentBeingDeleted (juce::Component& component)
{
    component.removeComponentListener (this);
    // Clearing editor keeps the destructor from removing the listener a second time. Nothing may
    // touch members after the delete that follows.
    editor = nullptr;
    delete this;
}

DialogWindow* showAboutDialog (juce::Component* editor, float scale)
{
    if (editor == nullptr)
        return nullptr;

    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = {};
    options.dialogBackgroundColour = shared::editor::themeBlack;
    // The options own the content until the constructor releases it into the window.
    options.content.setOwned (new Content (editor, scale));
    options.componentToCentreAround = editor;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = false;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;

    // The window's desktop scale comes from the editor itself, while the content is drawn at the
    // scale passed in.
    auto* window =
        new DialogWindow (options, juce::Component::getApproximateScaleFactorForComponent (editor));
    window->enterModalState (true, nullptr, true);
    return window;
}
} // namespace Torvel::About
