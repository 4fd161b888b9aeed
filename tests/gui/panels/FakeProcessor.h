#pragma once

#include "plugin/EditorInterface.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <map>
#include <memory>

// The processor as the editor's panels see it, with values held in plain arrays: choice
// parameters are real JUCE objects (their choices fill the lists), every write is logged.
namespace paneltest
{
class FakeProcessor : public EditorInterface
{
public:
    // Each cabinet-type index gets five choices and each microphone-type index nine, all starting
    // at index 0; building the parameter ID from the index keeps the four IDs distinct.
    FakeProcessor()
    {
        values.fill (0.0f);
        for (int index : { HostIndex::cabTypeA, HostIndex::cabTypeB })
            choices[index] = std::make_unique<juce::AudioParameterChoice> (
                juce::ParameterID ("cab" + juce::String (index), 1), "cab",
                juce::StringArray ("Cab 1", "Cab 2", "Cab 3", "Cab 4", "Cab 5"), 0);
        for (int index : { HostIndex::micTypeA, HostIndex::micTypeB })
            choices[index] = std::make_unique<juce::AudioParameterChoice> (
                juce::ParameterID ("mic" + juce::String (index), 1), "mic",
                juce::StringArray ("M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9"), 0);
    }

    /** Sets a value without logging it (as the host or a preset would). */
    void set (int index, float v)
    {
        // The raw value is stored first, then forwarded to the choice parameter if one exists, so
        // getParameterValue and getChoiceParameter()->getIndex() agree after a set.
        values[(size_t) index] = v;
        // operator[] adds an empty entry for an index with no choice parameter; getChoiceParameter
        // still reports nullptr for it, because the entry holds no object.
        if (auto& c = choices[index])
            c->setValueNotifyingHost (v);
    }

    int findParameter (const juce::String&) const override { return -1; }
    juce::String getParameterPropertyName (int) const override { return {}; }
    float getParameterValue (int index) const override { return values[(size_t) index]; }
    // Every editor write ends up here, and tests that expect a read-only refresh clear writes
    // beforehand and check it stays empty. An index written twice is logged twice.
    void setParameterValue (int index, float v) override
    {
        set (index, v);
        writes.add (index);
    }
    float getStoredParameterValue (int index) const override { return values[(size_t) index]; }
    juce::AudioParameterChoice* getChoiceParameter (int index) const override
    {
        const auto found = choices.find (index);
        return found != choices.end() ? found->second.get() : nullptr;
    }
    bool isStaticParameter (const juce::String&) const override { return false; }
    void setStaticParameter (const juce::String&, bool) override {}
    juce::String getImpulsePath() override { return impulsePath; }
    // impulsePathWrites lets a test tell an accepted load from a refused one even when the path
    // text is unchanged.
    void setImpulsePath (const juce::String& path) override
    {
        impulsePath = path;
        ++impulsePathWrites;
    }
    juce::String getLastImpulsePath() const override { return lastImpulsePath; }
    void setLastImpulsePath (const juce::String& path) override { lastImpulsePath = path; }
    juce::String getImpulseLoadProblem() const override { return loadProblem; }
    ChangeFlags& getChangeFlags() noexcept override { return flags; }
    float getInputMeterLevel() const noexcept override { return 0.0f; }
    float getClipIndicator() const noexcept override { return 0.0f; }
    float getEditorScale() const noexcept override { return 1.0f; }
    void setEditorScale (float) noexcept override {}
    bool isCabinetViewShown() const noexcept override { return cabinetView; }
    void setCabinetViewShown (bool shown) noexcept override { cabinetView = shown; }
    int getCurrentProgramIndex() const noexcept override { return 0; }
    int getActiveChannel() const noexcept override { return 0; }
    void selectChannel (int) override {}
    void copyChannelValues (int, int) override {}
    juce::String getPresetExtension() const override { return "tvdcp"; }
    juce::String getPresetPath() const override { return {}; }
    void setPresetPath (const juce::String&) override {}
    std::unique_ptr<juce::XmlElement> createPresetXml() const override { return {}; }
    int loadPreset (const juce::XmlElement*) override { return notAPreset; }
    bool isPresetModified (const juce::XmlElement*) const override { return false; }

    std::array<float, numHostParameters> values{};
    std::map<int, std::unique_ptr<juce::AudioParameterChoice>> choices;
    juce::Array<int> writes;
    juce::String impulsePath, lastImpulsePath, loadProblem;
    int impulsePathWrites = 0;
    // Starts true, so a panel built without changing it sees the view as on; tests that need the
    // hidden section set it to false before building.
    bool cabinetView = true;
    ChangeFlags flags;
};
} // namespace paneltest
