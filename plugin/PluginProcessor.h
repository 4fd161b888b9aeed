// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/common/BackgroundWorker.h"
#include "dsp/framework/TextParameterModel.h"
#include "plugin/ChangeFlags.h"
#include "plugin/EditorInterface.h"
#include "plugin/HostParameterSet.h"
#include "plugin/PatchDocuments.h"
#include "plugin/ProgramStore.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class SignalChain;

// The plug-in as the host sees it: buses, identity, the 52 host parameters, programs,
// state, editor. It forwards to three parts: the SignalChain (audio), the ProgramStore with
// its PatchDocuments (what is remembered and saved), and, for the editor, EditorInterface.
// What is left here is the coordination between them: a parameter change is stored,
// flagged for the editor and routed to the chain; a program change, a state restore, a
// preset or a channel switch pushes stored values into the parameters and then
// synchronises the chain, with processing suspended (JUCE's callback lock).
class DrivemodellerCellaroAudioProcessor : public juce::AudioProcessor,
                                           public TextParameterModel,
                                           public juce::AudioProcessorParameter::Listener,
                                           public EditorInterface
{
    // Declared first so that it outlives the modules whose jobs it runs.
    BackgroundWorker worker;

public:
    using LoadResult = PatchDocuments::LoadResult;

    DrivemodellerCellaroAudioProcessor();
    ~DrivemodellerCellaroAudioProcessor() override;

    //== juce::AudioProcessor
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    /** Makes the editor window. The core has no editor of its own: the plug-in's entry point
        installs one; without it the framework's generic editor stands in. */
    using EditorFactory = juce::AudioProcessorEditor* (*) (DrivemodellerCellaroAudioProcessor&);
    void setEditorFactory (EditorFactory factory) noexcept { editorFactory = factory; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return numPrograms; }
    int getCurrentProgram() override { return store.getCurrentProgram(); }
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override { return store.getProgramName (index); }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //== juce::AudioProcessorParameter::Listener
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}

    //== TextParameterModel
    void setTextParameter (int index, juce::String text) override;
    void textParameterChanged (int index) override;
    juce::String getTextParameter (int index) override { return store.storedText (index); }
    juce::String getTextParameterName (int index) override;
    juce::String getTextParameterDefault (int index) override;
    int getNumTextParameters() override { return store.getNumTextParameters(); }

    //== Host parameters
    juce::String getParameterPropertyName (int index) const override;
    float getStoredParameterValue (int index) const override { return store.storedValue (index); }
    void setParameterValue (int index, float normalisedValue) override;
    float getNormalisedDefault (int index) const;
    void setStaticParameter (const juce::String& name, bool locked) override
    {
        store.setLocked (name, locked);
    }
    bool isStaticParameter (const juce::String& name) const override { return store.isLocked (name); }

    //== Routing and synchronisation
    void applyParameterChange (int index, float value);
    void routeParameterChanged (int index);
    void forwardToActiveAmp (int amplifierParameter);
    void requestRefreshForParameter (int index) noexcept;
    void syncModules();
    void resyncModules();
    void switchAmpType();
    void refreshCabinet();

    //== State and preset documents
    juce::XmlElement& createPatchXml (juce::XmlElement& root, bool presetFile);
    juce::XmlElement& createCurrentProgramXml (juce::XmlElement& root);
    int loadPatchXml (const juce::XmlElement* document, bool presetFile);
    bool loadCurrentProgramXml (const juce::XmlElement* document);
    bool isPresetModified (const juce::XmlElement* document) const override;
    const juce::XmlElement* getLastState() const noexcept { return lastState.get(); }

    //== EditorInterface
    int findParameter (const juce::String& identifierOrName) const override;
    float getParameterValue (int index) const override;
    juce::String getImpulsePath() override { return getTextParameter (0); }
    void setImpulsePath (const juce::String& path) override { setTextParameter (0, path); }
    juce::String getLastImpulsePath() const override { return lastImpulsePath; }
    void setLastImpulsePath (const juce::String& path) override { lastImpulsePath = path; }
    juce::String getImpulseLoadProblem() const override;
    juce::AudioParameterChoice* getChoiceParameter (int index) const override;
    ChangeFlags& getChangeFlags() noexcept override { return flags; }
    float getInputMeterLevel() const noexcept override;
    float getClipIndicator() const noexcept override;
    float getEditorScale() const noexcept override { return store.editorScale.get(); }
    void setEditorScale (float scale) noexcept override { store.editorScale.set (scale); }
    bool isCabinetViewShown() const noexcept override { return store.cabinetView.get(); }
    void setCabinetViewShown (bool shown) noexcept override { store.cabinetView.set (shown); }
    int getCurrentProgramIndex() const noexcept override { return store.getCurrentProgram(); }
    int getActiveChannel() const noexcept override { return store.current().getActiveChannel(); }
    void selectChannel (int channel) override;
    void copyChannelValues (int from, int to) override { store.copyChannel (from, to); }
    juce::String getPresetExtension() const override;
    juce::String getPresetPath() const override;
    void setPresetPath (const juce::String& path) override;
    std::unique_ptr<juce::XmlElement> createPresetXml() const override;
    int loadPreset (const juce::XmlElement* document) override;

    /** The post-amplifier level clamped for display; nothing in the system reads it. */
    float getAmpLevel() const noexcept;

    //== The parts, for tests, benchmarks and tools
    SignalChain& getSignalChain() noexcept { return *chain; }
    ProgramStore& getProgramStore() noexcept { return store; }
    BackgroundWorker& getBackgroundWorker() noexcept { return worker; }
    const ParameterInfo& getParameterInfo (int index) const noexcept { return store.info (index); }
    juce::RangedAudioParameter& getHostParameter (int index) const noexcept
    {
        return parameters.parameter (index);
    }

private:
    void pushStoredProgram();
    /** Tells the host that the program names and the parameter values changed. */
    void announceNewSettings();

    HostParameterSet parameters;
    ProgramStore store;
    PatchDocuments documents{ store };
    std::unique_ptr<SignalChain> chain; // held apart so that this header stays light
    ChangeFlags flags;
    EditorFactory editorFactory = nullptr;
    std::unique_ptr<juce::XmlElement> lastState;
    juce::String lastImpulsePath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrivemodellerCellaroAudioProcessor)
};
