// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/controls/Knob.h"

#include <functional>

namespace Torvel::Control
{
/** How a knob set reaches its host parameters, by name ("gateThr"): the value a parameter
    holds (0..1) and the assignment of a new one (which tells the host). The editor binds both
    to its processor interface:
        { [&p] (const juce::String& n) { return p.getParameterValue (p.findParameter (n)); },
          [&p] (const juce::String& n, float v) { p.setParameterValue (p.findParameter (n), v); } } */
struct ParameterAccess
{
    std::function<float (const juce::String& parameterName)> read;
    std::function<void (const juce::String& parameterName, float value)> write;
};

/** The knobs a toggle's kebab opens, with their captions and the parameters they drive, in the
    same order. The owner (a bar) keeps the knobs alive; a Knobs row only shows them while its
    call-out box is open. */
struct KnobSet
{
    juce::OwnedArray<Torvel::Knob> knobs;
    juce::StringArray captions;
    juce::StringArray parameterNames;

    /** Sets every knob from its parameter, without notification (the 30 Hz refresh). */
    void refresh (const ParameterAccess& access);
};

/** THRESHOLD, ATTACK and DECAY of the noise gate ("gateThr", "gateAtt", "gateDec"). */
KnobSet createGateKnobs (const ParameterAccess& access);
/** HPF and LPF of the output filter ("outputHighpass", "outputLowpass"); the LPF ring dims as
    the value grows, since turning it up opens the filter. */
KnobSet createOutputFilterKnobs (const ParameterAccess& access);
} // namespace Torvel::Control
