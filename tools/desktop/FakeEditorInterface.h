// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plugin/ChoiceLists.h"
#include "plugin/EditorInterface.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <iterator>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace desktop
{
/** The processor as the editor's panels see it, with nothing behind it, for tests and tools
    that show and drive panels without the signal chain: parameters are plain stored values and
    every write through the interface is logged; the cabinet and microphone choices are real
    JUCE parameter objects with the product's texts; the clip indicator, the scale, the cabinet
    view and the impulse load problem are set by the caller. */
class FakeEditorInterface : public EditorInterface
{
public:
    // Every stored value starts at 0, and each of the four choice parameters starts at its first
    // entry, so the plain value and the JUCE object agree from the start.
    FakeEditorInterface()
    {
        values.fill (0.0f);
        // The A and B cabinet choices get ids built from their host index, so the two never share
        // an id; both offer the full cabinet list.
        for (int index : { HostIndex::cabTypeA, HostIndex::cabTypeB })
            choiceParameters[index] = std::make_unique<juce::AudioParameterChoice> (
                juce::ParameterID ("cab" + juce::String (index), 1), "cab",
                juce::StringArray (choices::cabType, (int) std::size (choices::cabType)), 0);
        // The microphone choices are made the same way, with ids from their own host indices and
        // the full microphone list.
        for (int index : { HostIndex::micTypeA, HostIndex::micTypeB })
            choiceParameters[index] = std::make_unique<juce::AudioParameterChoice> (
                juce::ParameterID ("mic" + juce::String (index), 1), "mic",
                juce::StringArray (choices::micType, (int) std::size (choices::micType)), 0);
    }

    /** Sets a value without logging it (as the host or a preset would). */
    void set (int index, float v)
    {
        // Indices outside the host range are dropped without a trace, as in every accessor here.
        if (!juce::isPositiveAndBelow (index, numHostParameters))
            return;
        values[(size_t) index] = v;
        // For a choice index the value also goes into its JUCE parameter as a normalised 0..1
        // value, so getChoiceParameter shows the same choice as getParameterValue.
        if (auto found = choiceParameters.find (index); found != choiceParameters.end())
            found->second->setValueNotifyingHost (v);
    }

    // Only these six names are known; any other name gives -1, found by a plain linear search.
    int findParameter (const juce::String& name) const override
    {
        static const std::pair<const char*, int> known[]{
            { "outputHighpass", HostIndex::outputHighpass },
            { "outputLowpass", HostIndex::outputLowpass },
            { "outputVolume", HostIndex::outputVolume },
            { "outputFilterOn", HostIndex::outputFilterOn },
            { "limiterOn", HostIndex::limiterOn },
            { "autoIrResampleOn", HostIndex::autoIrResampleOn }
        };
        for (const auto& [n, index] : known)
            if (name == n)
                return index;
        return -1;
    }
    juce::String getParameterPropertyName (int) const override { return {}; }
    float getParameterValue (int index) const override
    {
        // An out-of-range index reads as 0 rather than failing.
        return juce::isPositiveAndBelow (index, numHostParameters) ? values[(size_t) index] : 0.0f;
    }
    // Same as set() but logged: each accepted write is appended to writes in call order,
    // duplicates included; out-of-range writes are neither stored nor logged.
    void setParameterValue (int index, float value) override
    {
        if (!juce::isPositiveAndBelow (index, numHostParameters))
            return;
        set (index, value);
        writes.push_back ({ index, value });
    }
    // There is no separate stored copy, so the stored value is always the live one.
    float getStoredParameterValue (int index) const override { return getParameterValue (index); }
    // Gives nullptr for every index but the four cabinet and microphone choices.
    juce::AudioParameterChoice* getChoiceParameter (int index) const override
    {
        const auto found = choiceParameters.find (index);
        return found != choiceParameters.end() ? found->second.get() : nullptr;
    }
    bool isStaticParameter (const juce::String&) const override { return false; }
    void setStaticParameter (const juce::String&, bool) override {}
    juce::String getImpulsePath() override { return impulsePath; }
    // Counts every call, even one that leaves the path unchanged, so a caller can tell how often
    // the editor set it.
    void setImpulsePath (const juce::String& path) override
    {
        impulsePath = path;
        ++impulsePathWrites;
    }
    juce::String getLastImpulsePath() const override { return lastImpulsePath; }
    // Unlike setImpulsePath, this is not counted.
    void setLastImpulsePath (const juce::String& path) override { lastImpulsePath = path; }
    // Empty unless the caller fills loadProblem.
    juce::String getImpulseLoadProblem() const override { return loadProblem; }
    // The editor's flag changes land in this object's own flags field, where the caller can read
    // them.
    ChangeFlags& getChangeFlags() noexcept override { return flags; }
    float getInputMeterLevel() const noexcept override { return 0.0f; }
    float getClipIndicator() const noexcept override { return clip; }
    float getEditorScale() const noexcept override { return scale; }
    void setEditorScale (float s) noexcept override { scale = s; }
    bool isCabinetViewShown() const noexcept override { return cabinetView; }
    void setCabinetViewShown (bool shown) noexcept override { cabinetView = shown; }
    // One program and one channel: channel selection and copying do nothing.
    int getCurrentProgramIndex() const noexcept override { return 0; }
    int getActiveChannel() const noexcept override { return 0; }
    void selectChannel (int) override {}
    void copyChannelValues (int, int) override {}
    juce::String getPresetExtension() const override { return "tvdcp"; }
    juce::String getPresetPath() const override { return {}; }
    void setPresetPath (const juce::String&) override {}
    std::unique_ptr<juce::XmlElement> createPresetXml() const override { return {}; }
    // Every preset is refused with notAPreset, and createPresetXml gives no element.
    int loadPreset (const juce::XmlElement*) override { return notAPreset; }
    bool isPresetModified (const juce::XmlElement*) const override { return false; }

    // One logged write through setParameterValue.
    struct Write
    {
        int index;
        float value;
    };

    // Indexed by host parameter index.
    std::array<float, numHostParameters> values{};
    // Owns the choice parameter objects, keyed by host index; getChoiceParameter hands out
    // pointers that live as long as this object.
    std::map<int, std::unique_ptr<juce::AudioParameterChoice>> choiceParameters;
    // Grows with each logged write and is emptied only by the caller.
    std::vector<Write> writes;
    juce::String impulsePath, lastImpulsePath, loadProblem;
    int impulsePathWrites = 0;
    // The cabinet view starts shown and the scale at 1.
    bool cabinetView = true;
    float clip = 0.0f;
    float scale = 1.0f;
    ChangeFlags flags;
};
} // namespace desktop
