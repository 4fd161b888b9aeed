// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/HostedEditor.h"

#include "tools/desktop/MessagePump.h"
#include "tools/desktop/WindowSettle.h"
#include "tools/desktop/XInput.h"
#include "tools/hosting/PluginLoader.h"

HostedEditor::HostedEditor (const juce::String& formatName, int width, int height)
{
    PluginLoader loader;
    // A load failure leaves instance null and its reason in error; isOpen() is then false, because
    // no window was made.
    instance = loader.load (formatName, formatName == "VST3" ? CELLARO_VST3_BUNDLE : CELLARO_LV2_BUNDLE,
                            CELLARO_LV2_URI, 48000.0, 256, error);
    if (instance == nullptr)
        return;
    constexpr int blockSize = 256;
    // Two inputs and two outputs at 48 kHz are set before prepareToPlay, to match the two-channel
    // buffer the timer processes.
    instance->setPlayConfigDetails (2, 2, 48000.0, blockSize);
    instance->prepareToPlay (48000.0, blockSize);
    audio.setSize (2, blockSize);
    // A silent block every 5 ms, started before the editor opens, so changes that LV2 hands over
    // only while processing reach the plug-in.
    startTimer (5);

    window = std::make_unique<EditorWindow> (*instance);
    if (!window->isOpen())
    {
        error = "the plug-in opened no editor";
        return;
    }
    // Sized before it is shown, so showAndSettle waits for this size.
    window->resizeEditor (width, height);
    settled = desktop::showAndSettle (*window, editor());
    if (!settled)
        error = "the editor window did not settle at its size";
}

HostedEditor::~HostedEditor()
{
    // The editor goes first, and its teardown events run for 50 ms while audio still flows; only
    // then do processing stop and resources get released, before the instance is freed.
    window.reset();
    desktop::runFor (50);
    stopTimer();
    if (instance != nullptr)
        instance->releaseResources();
    instance.reset();
}

void HostedEditor::timerCallback()
{
    // Cleared on every call, because processBlock leaves its output in the same buffer.
    audio.clear();
    midi.clear();
    instance->processBlock (audio, midi);
}

juce::Point<int> HostedEditor::screenPoint (juce::Point<int> editorPoint) const
{
    return desktop::xinput::screenPoint (*window->getEditor(), editorPoint);
}

float HostedEditor::parameter (const juce::String& name) const
{
    auto* p = findHostedParameter (*instance, name);
    // An unknown name gives -1, outside the normalised 0 to 1 range, so no condition on a real
    // value mistakes it for one.
    return p != nullptr ? p->getValue() : -1.0f;
}

bool HostedEditor::waitForParameter (const juce::String& name,
                                     const std::function<bool (float)>& condition) const
{
    // The result is false only when runUntil times out before the condition holds.
    return desktop::runUntil ([&] { return condition (parameter (name)); });
}
