// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/HostParameterSet.h"

#include "plugin/ParameterTable.h"

#include <cmath>

namespace
{
// Continuous parameters move on a fine grid of 1e-5.
constexpr float floatInterval = 0.00001f;

// Builds the JUCE object for one table row. Every object gets version 1 in its ParameterID. A Bool
// is on when its default is at least 0.5, and a Choice default is truncated to an int index.
std::unique_ptr<juce::RangedAudioParameter> makeParameter (const HostParameterSpec& spec)
{
    const juce::ParameterID id{ spec.identifier, 1 };
    switch (spec.kind)
    {
        case ParameterKind::Bool:
            return std::make_unique<juce::AudioParameterBool> (id, spec.name, spec.defaultValue >= 0.5f);
        case ParameterKind::Choice:
        {
            juce::StringArray texts;
            for (int c = 0; c < spec.choices.count; ++c)
                texts.add (spec.choices.texts[c]);
            return std::make_unique<juce::AudioParameterChoice> (id, spec.name, texts,
                                                                 (int) spec.defaultValue);
        }
        // Float leaves the switch and is built after it, so the function always returns an object.
        case ParameterKind::Float:
            break;
    }
    // The range is 0..1 on the 1e-5 grid, so the host's values and the default snap to multiples
    // of 0.00001.
    return std::make_unique<juce::AudioParameterFloat> (
        id, spec.name, juce::NormalisableRange<float> (0.0f, 1.0f, floatInterval), spec.defaultValue);
}
} // namespace

void HostParameterSet::create (juce::AudioProcessor& processor,
                               juce::AudioProcessorParameter::Listener& listener)
{
    for (int i = 0; i < numHostParameters; ++i)
    {
        auto parameter = makeParameter (hostParameterSpec (i));
        // The raw pointer is taken before release because the processor takes ownership, and this
        // set keeps only non-owning handles.
        auto* raw = parameter.get();
        processor.addParameter (parameter.release());
        parameters[(size_t) i] = raw;
        // This is null for every kind but Choice, which choice() and choiceParameter() rely on.
        choices[(size_t) i] = dynamic_cast<juce::AudioParameterChoice*> (raw);
        // Each object reports its changes to the listener until removeListener runs.
        raw->addListener (&listener);
    }
}

void HostParameterSet::removeListener (juce::AudioProcessorParameter::Listener& listener)
{
    // Null slots are skipped, so this does nothing for slots that create has not filled.
    for (auto* p : parameters)
        if (p != nullptr)
            p->removeListener (&listener);
}

std::vector<ParameterInfo> HostParameterSet::describe() const
{
    std::vector<ParameterInfo> infos;
    for (int i = 0; i < numHostParameters; ++i)
    {
        // This dereferences without a check, so create must have run first.
        auto& p = *parameters[(size_t) i];
        ParameterInfo info;
        info.hostIndex = i;
        info.name = p.getName (1024);
        switch (hostParameterSpec (i).kind)
        {
            case ParameterKind::Bool:
                info.maximum = 0;
                // This reads the value the object holds now, not the table's default, and rounds
                // it to 0 or 1.
                info.defaultValue = p.getValue() >= 0.5f ? 1.0f : 0.0f;
                break;
            case ParameterKind::Choice:
                // For example, three choices give maximum 2.
                info.maximum = hostParameterSpec (i).choices.count - 1;
                info.isChoice = true;
                info.defaultValue = (float) choices[(size_t) i]->getIndex();
                break;
            case ParameterKind::Float:
                // The default as the object holds it, snapped to its grid.
                info.maximum = (int) p.getNormalisableRange().end;
                info.defaultValue = p.convertFrom0to1 (p.getValue());
                break;
        }
        infos.push_back (info);
    }
    return infos;
}

int HostParameterSet::choice (int index) const noexcept
{
    if (auto* c = choices[(size_t) index])
        return juce::jlimit (0, c->choices.size() - 1, c->getIndex());
    return 0;
}

float HostParameterSet::sanitise (int index, float v) const noexcept
{
    if (std::isnan (v))
        return parameters[(size_t) index]->getDefaultValue();
    return juce::jlimit (0.0f, 1.0f, v);
}
