// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A plug-in editor with nothing behind it, for showing the editor library's components as they
// sit in the plug-in (value bubbles, for one, live in the enclosing editor) in tests and tools.
namespace desktop
{
/** The least a processor must be for an editor to exist. */
class NullProcessor : public juce::AudioProcessor
{
public:
    const juce::String getName() const override { return "null"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

namespace detail
{
    struct NullProcessorHolder
    {
        NullProcessor nullProcessor;
    };
} // namespace detail

/** An editor that owns its (null) processor; fill it with whatever components are to be shown. */
class StandaloneEditor : private detail::NullProcessorHolder, public juce::AudioProcessorEditor
{
public:
    StandaloneEditor()
        : juce::AudioProcessorEditor (nullProcessor)
    {
    }
};
} // namespace desktop
