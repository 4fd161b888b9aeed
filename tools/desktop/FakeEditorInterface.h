#pragma once

#include "plugin/EditorInterface.h"

#include <array>
#include <vector>

namespace desktop
{
/** The processor as the editor sees it, with nothing behind it: parameters are plain stored
    values (each write is logged), the clip indicator and the scale are set by the caller. For
    showing and driving editor panels in tests and tools. */
class FakeEditorInterface : public EditorInterface
{
public:
    FakeEditorInterface() { values.fill (0.0f); }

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
        return juce::isPositiveAndBelow (index, numHostParameters) ? values[(size_t) index] : 0.0f;
    }
    void setParameterValue (int index, float value) override
    {
        if (!juce::isPositiveAndBelow (index, numHostParameters))
            return;
        values[(size_t) index] = value;
        writes.push_back ({ index, value });
    }
    float getStoredParameterValue (int index) const override { return getParameterValue (index); }
    bool isStaticParameter (const juce::String&) const override { return false; }
    void setStaticParameter (const juce::String&, bool) override {}
    juce::String getImpulsePath() override { return impulsePath; }
    void setImpulsePath (const juce::String& path) override { impulsePath = path; }
    juce::String getLastImpulsePath() const override { return {}; }
    void setLastImpulsePath (const juce::String&) override {}
    ChangeFlags& getChangeFlags() noexcept override { return flags; }
    float getInputMeterLevel() const noexcept override { return 0.0f; }
    float getClipIndicator() const noexcept override { return clip; }
    float getEditorScale() const noexcept override { return scale; }
    void setEditorScale (float s) noexcept override { scale = s; }
    bool isCabinetViewShown() const noexcept override { return false; }
    void setCabinetViewShown (bool) noexcept override {}
    int getCurrentProgramIndex() const noexcept override { return 0; }
    int getActiveChannel() const noexcept override { return 0; }
    void selectChannel (int) override {}
    void copyChannelValues (int, int) override {}
    juce::String getPresetExtension() const override { return "tvdcp"; }
    juce::String getPresetPath() const override { return {}; }
    void setPresetPath (const juce::String&) override {}
    std::unique_ptr<juce::XmlElement> createPresetXml() const override { return nullptr; }
    int loadPreset (const juce::XmlElement*) override { return notAPreset; }
    bool isPresetModified (const juce::XmlElement*) const override { return false; }

    struct Write
    {
        int index;
        float value;
    };

    std::array<float, numHostParameters> values;
    std::vector<Write> writes;
    juce::String impulsePath;
    ChangeFlags flags;
    float clip = 0.0f;
    float scale = 1.0f;
};
} // namespace desktop
