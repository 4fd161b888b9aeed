// Host parameters: creation from the parameter table, lookups by index and name, and the
// processor's text parameter.
#include "plugin/PluginProcessor.h"

namespace
{
// Continuous parameters move on a fine grid of 1e-5.
constexpr float floatInterval = 0.00001f;

std::unique_ptr<juce::RangedAudioParameter> makeParameter (const HostParameterSpec& spec)
{
    const juce::ParameterID id{ spec.identifier, 1 };
    switch (spec.kind)
    {
        case ParameterKind::Bool:
            return std::make_unique<juce::AudioParameterBool> (id, spec.name, spec.defaultValue >= 0.5f);
        case ParameterKind::Choice:
        {
            // Only the first numChoices entries of choiceTexts are read, so the table must hold at
            // least that many.
            juce::StringArray texts;
            for (int c = 0; c < spec.numChoices; ++c)
                texts.add (spec.choiceTexts[c]);
            return std::make_unique<juce::AudioParameterChoice> (id, spec.name, texts,
                                                                 (int) spec.defaultValue);
        }
        case ParameterKind::Float:
            break;
    }
    return std::make_unique<juce::AudioParameterFloat> (
        id, spec.name, juce::NormalisableRange<float> (0.0f, 1.0f, floatInterval), spec.defaultValue);
}

// Reads the defaults back from the constructed parameter rather than from the spec, so they match
// what the parameter really holds. The maximum is 0 for a Bool, numChoices - 1 for a Choice (4
// choices give 3), and the range end cast to int for a Float, which is 1 for the 0..1 range.
ParameterInfo describe (int index, juce::RangedAudioParameter& parameter, const HostParameterSpec& spec)
{
    ParameterInfo info;
    info.hostIndex = index;
    info.name = parameter.getName (1024);
    switch (spec.kind)
    {
        case ParameterKind::Bool:
            info.maximum = 0;
            info.defaultValue = parameter.getValue() >= 0.5f ? 1.0f : 0.0f;
            break;
        case ParameterKind::Choice:
            info.maximum = spec.numChoices - 1;
            info.isChoice = true;
            info.defaultValue = (float) static_cast<juce::AudioParameterChoice&> (parameter).getIndex();
            break;
        case ParameterKind::Float:
            info.maximum = (int) parameter.getNormalisableRange().end;
            // On a 0..1 range convertFrom0to1 returns its argument, so this is the normalised
            // default itself.
            info.defaultValue = parameter.convertFrom0to1 (parameter.getValue());
            break;
    }
    return info;
}
} // namespace

// For each index i in table order, hostParameters, choiceParameters and parameterInfos all
// describe the same parameter at slot i. The processor takes ownership through addParameter, and
// only a raw pointer is kept here.
void DrivemodellerCellaroAudioProcessor::createParameters()
{
    parameterInfos.reserve (numHostParameters);
    for (int i = 0; i < numHostParameters; ++i)
    {
        const auto& spec = hostParameterSpec (i);
        auto parameter = makeParameter (spec);
        auto* raw = parameter.get();
        addParameter (parameter.release());
        hostParameters[(size_t) i] = raw;
        // This is null for every parameter that is not a Choice.
        choiceParameters[(size_t) i] = dynamic_cast<juce::AudioParameterChoice*> (raw);
        parameterInfos.push_back (describe (i, *raw, spec));
        // The listener is attached last, so later changes reach parameterValueChanged, but
        // construction does not.
        raw->addListener (this);
    }
}

juce::String DrivemodellerCellaroAudioProcessor::getParameterPropertyName (int index) const
{
    // Out-of-range indexes give an empty name instead of reading past parameterInfos.
    if (index < 0 || index >= (int) parameterInfos.size())
        return {};
    return parameterInfos[(size_t) index].name;
}

float DrivemodellerCellaroAudioProcessor::getStoredParameterValue (int index) const
{
    if (index < 0 || index >= numHostParameters)
        return 0.0f;
    // Reads the value stored in the active channel of the current program, not the live parameter
    // object.
    return programs[(size_t) currentProgram.load()].active().value[(size_t) index];
}

void DrivemodellerCellaroAudioProcessor::setParameterValue (int index, float normalisedValue)
{
    if (index < 0 || index >= numHostParameters)
        return;
    // Notifies the host and the listeners, so the value also passes through parameterValueChanged
    // and is stored there.
    hostParameters[(size_t) index]->setValueNotifyingHost (normalisedValue);
}

float DrivemodellerCellaroAudioProcessor::getNormalisedDefault (int index) const
{
    if (index < 0 || index >= (int) parameterInfos.size())
        return 0.0f;
    return parameterInfos[(size_t) index].getNormalisedDefault();
}

void DrivemodellerCellaroAudioProcessor::setStaticParameter (const juce::String& parameterName, bool locked)
{
    // Every flag with this name is updated, and an unknown name changes nothing.
    for (auto& flag : staticParameterFlags)
        if (flag->name == parameterName)
            flag->locked.store (locked);
}

bool DrivemodellerCellaroAudioProcessor::isStaticParameter (const juce::String& parameterName) const
{
    // The first flag with a matching name decides, and an unknown name counts as not locked.
    for (auto& flag : staticParameterFlags)
        if (flag->name == parameterName)
            return flag->locked.load();
    return false;
}

juce::String DrivemodellerCellaroAudioProcessor::getTextParameter (int index)
{
    if (index < 0 || index >= getNumTextParameters())
        return {};
    // Returns the text stored in the active channel of the current program.
    return programs[(size_t) currentProgram.load()].active().text[(size_t) index];
}

juce::String DrivemodellerCellaroAudioProcessor::getTextParameterName (int index)
{
    if (index < 0 || index >= getNumTextParameters())
        return {};
    return textParameterInfos[(size_t) index].name;
}

juce::String DrivemodellerCellaroAudioProcessor::getTextParameterDefault (int index)
{
    if (index < 0 || index >= getNumTextParameters())
        return {};
    return textParameterInfos[(size_t) index].defaultText;
}
