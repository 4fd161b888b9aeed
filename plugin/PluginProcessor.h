#pragma once

#include "amps/MBMVC1Amp.h"
#include "amps/MBMVC2Amp.h"
#include "amps/MBMVC3Amp.h"
#include "dsp/cabinet/NewAmpCabinet.h"
#include "dsp/common/BackgroundWorker.h"
#include "dsp/common/LinearRamp.h"
#include "dsp/common/SilenceGate.h"
#include "dsp/common/WorkBuffer.h"
#include "dsp/framework/TextParameterModel.h"
#include "dsp/irloader/NewAmpIRLoader.h"
#include "dsp/modules/NewAmpLimiter.h"
#include "dsp/modules/NoiseGate.h"
#include "dsp/modules/OutputFilter.h"
#include "plugin/AmplifierSwitch.h"
#include "plugin/ChangeFlags.h"
#include "plugin/ChannelRouting.h"
#include "plugin/ParameterInfo.h"
#include "plugin/ParameterRouter.h"
#include "plugin/Programs.h"
#include "plugin/SharedConstants.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

// The plug-in's audio processor: owns the eight modules and runs them, block by block:
// input-channel selection, gate, input gain and meter, amplifier (crossfaded while the
// model changes), cabinet, impulse loader, output filter, output gain mixed against the
// dry signal by the on/off switch, clip detection, limiter.
//
// Threads. The audio thread owns the chain and everything it reads per sample. Parameter
// changes arrive on any thread: they reach the modules as atomically published values, and
// anything that must touch the chain (an amplifier switch) is requested through an atomic
// and carried out by the audio thread at the start of its next block. Program changes and
// state restores run with processing suspended (JUCE's callback lock).
class DrivemodellerCellaroAudioProcessor : public juce::AudioProcessor,
                                           public TextParameterModel,
                                           public juce::AudioProcessorParameter::Listener
{
    // Declared first so that it outlives the modules whose jobs it runs.
    BackgroundWorker worker;

public:
    DrivemodellerCellaroAudioProcessor();
    ~DrivemodellerCellaroAudioProcessor() override;

    //== juce::AudioProcessor
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return numPrograms; }
    int getCurrentProgram() override { return currentProgram.load(); }
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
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
    juce::String getTextParameter (int index) override;
    juce::String getTextParameterName (int index) override;
    juce::String getTextParameterDefault (int index) override;
    int getNumTextParameters() override { return (int) textParameterInfos.size(); }

    //== Host parameters
    juce::String getParameterPropertyName (int index) const;
    float getStoredParameterValue (int index) const;
    void setParameterValue (int index, float normalisedValue);
    float getNormalisedDefault (int index) const;
    void setStaticParameter (const juce::String& parameterName, bool locked);
    bool isStaticParameter (const juce::String& parameterName) const;
    const ParameterInfo& getParameterInfo (int index) const { return parameterInfos[(size_t) index]; }
    juce::RangedAudioParameter& getHostParameter (int index) const { return *hostParameters[(size_t) index]; }

    //== Routing and synchronisation
    void applyParameterChange (int index, float value);
    void routeParameterChanged (int index);
    void forwardToActiveAmp (int amplifierParameter);
    void requestRefreshForParameter (const juce::String& parameterName);
    void syncModules (bool force);
    void resyncModules();
    void switchAmpType();
    void refreshCabinet();

    //== State and preset documents
    enum LoadResult
    {
        notAPreset = 0,
        presetApplied = 1,
        foreignProduct = 2,
        newerPresetApplied = 4,
        stateRead = 5
    };
    juce::XmlElement& createPatchXml (juce::XmlElement& root, bool presetFile);
    juce::XmlElement& createCurrentProgramXml (juce::XmlElement& root);
    int loadPatchXml (const juce::XmlElement* document, bool presetFile);
    bool loadCurrentProgramXml (const juce::XmlElement* document);
    bool isPresetModified (const juce::XmlElement* document) const;
    const juce::XmlElement* getLastState() const noexcept { return lastState.get(); }

    //== Editor-facing state
    float getInputMeterLevel() const noexcept { return inputMeterLevel.load (std::memory_order_relaxed); }
    float getClipIndicator() const noexcept { return clipIndicator.load (std::memory_order_relaxed); }
    float getAmpLevel() const noexcept;
    float getEditorScale() const noexcept { return editorScale.load(); }
    void setEditorScale (float scale) noexcept { editorScale.store (scale); }
    bool isCabinetViewShown() const noexcept { return cabinetView.load(); }
    void setCabinetViewShown (bool shown) noexcept { cabinetView.store (shown); }

    ProgramRecord& getProgram (int index) { return programs[(size_t) index]; }
    ChangeFlags& getChangeFlags() noexcept { return flags; }
    BackgroundWorker& getBackgroundWorker() noexcept { return worker; }
    int getFadeLength() const noexcept { return fadeLength; }
    bool isPrepared() const noexcept { return prepared.load(); }
    bool areModulesSynced() const noexcept { return modulesSynced.load(); }
    int getAmpInUse() const noexcept { return amplifierSwitch.getInUse(); }
    int getAmpSelected() const noexcept { return amplifierSwitch.getSelected(); }
    bool isAmpCrossfadeActive() const noexcept { return amplifierSwitch.isCrossfading(); }
    bool isAmpBeingPrepared() const noexcept { return amplifierSwitch.isPreparing(); }
    int getWorkBufferCapacity() const noexcept { return dryLeft.getCapacity(); }

    // The modules, in chain order, for the routing table and for tests.
    NoiseGate gate;
    MBMVC1Amp ampA;
    MBMVC2Amp ampB;
    MBMVC3Amp ampC;
    NewAmpCabinet cabinet;
    NewAmpIRLoader irLoader;
    OutputFilter outputFilter;
    NewAmpLimiter limiter;

    juce::String lastImpulsePath;
    const juce::String presetExtension{ shared::presetFileExtension };

private:
    void createParameters();
    juce::XmlElement& writeHead (juce::XmlElement& root, const char* fourthAttribute, int fourthValue,
                                 bool withFourth);
    void writeChannelXml (juce::XmlElement& parent, const ProgramRecord& program, int channel) const;
    void writeStaticParametersXml (juce::XmlElement& root) const;
    void readChannelXml (const juce::XmlElement* first, ChannelSlot& slot) const;
    void readStaticParametersXml (const juce::XmlElement* first);
    void applyPresetValuesXml (const juce::XmlElement* first);
    void readCurrentProgram (const juce::XmlElement& root);
    void initialisePrograms();
    ModuleModel& amplifier (int index) noexcept;
    float hostValue (int index) const noexcept { return hostParameters[(size_t) index]->getValue(); }
    int hostChoice (int index) const noexcept;
    bool hostSwitch (int index) const noexcept { return hostValue (index) >= 0.5f; }
    void growWorkBuffers (int numSamples);
    void passThroughSwitchedOff (juce::AudioBuffer<float>& buffer, int numIns, int numOuts,
                                 int numSamples) noexcept;
    ChannelRouting::Width stereoWidth (bool stereoInput, bool twoOuts, bool stereoImpulse) const noexcept;

    std::unique_ptr<juce::XmlElement> lastState;
    int maxBlockSize = 512;
    int bufferCapacity = 0;
    std::atomic<int> currentProgram{ 0 };
    std::array<ProgramRecord, numPrograms> programs;
    std::vector<ParameterInfo> parameterInfos;
    std::array<juce::RangedAudioParameter*, numHostParameters> hostParameters{};
    std::array<juce::AudioParameterChoice*, numHostParameters> choiceParameters{}; // null unless a choice
    std::vector<std::unique_ptr<StaticParameterFlag>> staticParameterFlags;
    std::vector<TextParameterInfo> textParameterInfos;
    std::array<juce::String, numTextParameters> currentTexts;
    bool buffersAllocated = false;
    std::atomic<bool> prepared{ false };
    std::atomic<bool> modulesSynced{ false };

    ParameterRouter router;

    int fadeLength = 1024;
    float fadeStep = 1.0f / 1024.0f;
    std::atomic<float> inputMeterLevel{ 0.0f };
    float meterDecay = 0.0f;
    std::atomic<float> clipIndicator{ 0.0f };
    float timeSinceClip = 1.0f;
    float blockDuration = 0.0f;
    WorkBuffer dryLeft, dryRight;
    bool bypassOn = false;
    LinearRamp bypassMix, inputGain, outputGain;
    ChannelRouting routing;
    SilenceGate silenceGate;

    AmplifierSwitch amplifierSwitch;

    std::atomic<float> ampLevel{ 0.0f };
    float ampLevelDecay = 0.0f;
    std::atomic<bool> cabinetView{ true };
    std::atomic<float> editorScale{ 1.0f };
    ChangeFlags flags;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrivemodellerCellaroAudioProcessor)
};
