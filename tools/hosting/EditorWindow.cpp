// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/hosting/EditorWindow.h"

EditorWindow::EditorWindow (juce::AudioProcessor& plugin)
    : juce::DocumentWindow (plugin.getName(), juce::Colours::black, 0, true)
{
    setUsingNativeTitleBar (true);
    // The window takes ownership of the editor here; a plug-in without one leaves it null, and the
    // window then stays hidden.
    editor.reset (plugin.createEditorIfNeeded());
    if (editor == nullptr)
        return;
    setContentNonOwned (editor.get(), true);
    setTopLeftPosition (40, 40);
    setVisible (true);
}

EditorWindow::~EditorWindow()
{
    // The content was set non-owned, so the window must drop its reference before the unique_ptr
    // deletes the editor.
    clearContentComponent();
    editor.reset();
}

void EditorWindow::resizeEditor (int width, int height)
{
    if (editor == nullptr)
        return;
    editor->setSize (width, height);
    setContentComponentSize (editor->getWidth(), editor->getHeight());
}
