// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/hosting/EditorWindow.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** The built plug-in hosted as a DAW hosts it, with its editor open in a real top-level window
    on the desktop, for tests that drive the editor with real pointer and keyboard input
    (tools/desktop/XInput.h) and read the parameters back through the host. Like a DAW, it keeps
    processing (silent) audio while the editor is open: some formats (LV2) hand the editor's
    changes to the plug-in only as part of processing. */
class HostedEditor : private juce::Timer
{
public:
    /** formatName "VST3" or "LV2". Check isOpen() (and error) afterwards. */
    HostedEditor (const juce::String& formatName, int width, int height);
    ~HostedEditor();

    bool isOpen() const noexcept { return window != nullptr && window->isOpen() && settled; }
    juce::String error;

    juce::AudioPluginInstance& plugin() { return *instance; }
    juce::AudioProcessorEditor& editor() { return *window->getEditor(); }

    /** The screen pixel of a point of the editor, in the editor's own pixels. */
    juce::Point<int> screenPoint (juce::Point<int> editorPoint) const;

    /** A parameter's normalised value as the host sees it (by name, e.g. "ampGain"). */
    float parameter (const juce::String& name) const;

    /** Runs the message loop until the parameter satisfies the condition; false on time-out. */
    bool waitForParameter (const juce::String& name, const std::function<bool (float)>& condition) const;

private:
    void timerCallback() override;

    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;
    std::unique_ptr<EditorWindow> window;
    bool settled = false;
};
