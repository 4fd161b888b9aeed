// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** A hosted plug-in's editor in a real top-level window with the window manager's frame, as a
    DAW shows it. The window owns the editor and deletes it before the plug-in goes. */
class EditorWindow : public juce::DocumentWindow
{
public:
    /** Opens the plug-in's editor; isOpen() is false when the plug-in gives none. */
    explicit EditorWindow (juce::AudioProcessor& plugin);
    ~EditorWindow() override;

    bool isOpen() const noexcept { return editor != nullptr; }
    juce::AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }

    /** Asks the editor for a new size (the editor may keep its own), then fits the window. */
    void resizeEditor (int width, int height);

    void closeButtonPressed() override {}

private:
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
