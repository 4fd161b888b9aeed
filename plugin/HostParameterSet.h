// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plugin/ParameterIndex.h"
#include "plugin/ParameterInfo.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <vector>

// The 52 host parameters as the JUCE objects the host sees, made from the parameter table.
// The processor owns the objects (through juce::AudioProcessor); this keeps typed handles
// to them for reading their current values, which any thread may do.
class HostParameterSet
{
public:
    /** Creates every parameter in host-index order, adds it to processor and registers
        listener on it. Once, in the processor's constructor. */
    void create (juce::AudioProcessor& processor, juce::AudioProcessorParameter::Listener& listener);
    void removeListener (juce::AudioProcessorParameter::Listener& listener);

    /** The records the documents encode and decode values with. */
    std::vector<ParameterInfo> describe() const;

    /** The current normalised value, finite and inside 0..1 whatever the host wrote into the
        object (a NaN reads as the parameter's default). */
    float value (int index) const noexcept
    {
        return sanitise (index, parameters[(size_t) index]->getValue());
    }
    /** A value a host handed over, made fit for the signal: NaN gives the default,
        infinities and other values outside 0..1 the nearer end. */
    float sanitise (int index, float v) const noexcept;
    bool isOn (int index) const noexcept { return value (index) >= 0.5f; }
    /** The choice index of a choice parameter; 0 for the others. */
    int choice (int index) const noexcept;
    /** The choice parameter at index; null for the others. */
    juce::AudioParameterChoice* choiceParameter (int index) const noexcept { return choices[(size_t) index]; }
    juce::RangedAudioParameter& parameter (int index) const noexcept { return *parameters[(size_t) index]; }

private:
    std::array<juce::RangedAudioParameter*, numHostParameters> parameters{};
    std::array<juce::AudioParameterChoice*, numHostParameters> choices{}; // null unless a choice
};
