// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/KnobSet.h"

#include "gui/controls/KnobTexts.h"

#include <cmath>

namespace Torvel::Control
{
namespace
{
    struct KnobSpec
    {
        const char* caption;
        const char* parameterName;
        double doubleClickValue;
        std::function<juce::String (double)> toText;
        std::function<double (const juce::String&)> fromText;
    };

    /** Gate times reset to 0.1 as the single-precision constant the parameters store. */
    constexpr double gateTimeDefault = (double) 0.1f;

    // Appends one knob to the set, which owns it, and its caption and parameter name at the same
    // index in the other two arrays; refresh relies on knobs[i] and parameterNames[i] belonging
    // together.
    void addKnob (KnobSet& set, const ParameterAccess& access, KnobSpec spec)
    {
        auto* knob = set.knobs.add (new Torvel::Knob());
        const juce::String name (spec.parameterName);
        knob->setName (spec.caption);
        knob->setComponentID (name);
        // Only an Alt-modified double-click resets the knob to the spec's value. For example, an
        // attack reset to 0.1 shows (81^0.1 − 1) / 80 × 200 ≈ 1.38, written as "1 ms", and a decay
        // reset to 0.1 shows about 13.8, written as "14 ms".
        knob->setDoubleClickReturnValue (true, spec.doubleClickValue, juce::ModifierKeys::altModifier);
        knob->textFromValueFunction = std::move (spec.toText);
        knob->valueFromTextFunction = std::move (spec.fromText);
        // Without a read function the knob keeps the slider's own starting value until a refresh
        // can set it.
        if (access.read)
            knob->setValue (access.read (name), juce::dontSendNotification);

        // The write function is copied into the callback, so the callback does not depend on the
        // access object that was passed in by reference.
        auto write = access.write;
        // The raw knob pointer is captured without risk because the callback belongs to that same
        // knob and cannot outlive it.
        knob->onValueChange = [knob, write, name]
        {
            // The knob keeps its value inside 0..1 (typed texts included); guard the host anyway.
            const float value = (float) knob->getValue();
            // Both a NaN and an infinity are dropped here; jlimit would let a NaN through
            // unchanged.
            if (write && std::isfinite (value))
                write (name, juce::jlimit (0.0f, 1.0f, value));
        };
        set.captions.add (spec.caption);
        set.parameterNames.add (name);
    }
} // namespace

// With no read function nothing changes. The knobs are set without notification, so their
// onValueChange callbacks do not write the values back to the host.
void KnobSet::refresh (const ParameterAccess& access)
{
    if (!access.read)
        return;
    for (int i = 0; i < knobs.size(); ++i)
        knobs[i]->setValue (access.read (parameterNames[i]), juce::dontSendNotification);
}

// The threshold resets to 0 and both times reset to 0.1; attack and decay differ only in their
// longest time, 200 ms against 2000 ms.
KnobSet createGateKnobs (const ParameterAccess& access)
{
    KnobSet set;
    addKnob (set, access,
             { "THRESHOLD", "gateThr", 0.0, [] (double v) { return thresholdToText (v); },
               [] (const juce::String& t) { return (double) thresholdFromText (t); } });
    addKnob (set, access,
             { "ATTACK", "gateAtt", gateTimeDefault,
               [] (double v) { return gateTimeToText (v, gateAttackLongestMs); },
               [] (const juce::String& t) { return (double) gateTimeFromText (t, gateAttackLongestMs); } });
    addKnob (set, access,
             { "DECAY", "gateDec", gateTimeDefault,
               [] (double v) { return gateTimeToText (v, gateDecayLongestMs); },
               [] (const juce::String& t) { return (double) gateTimeFromText (t, gateDecayLongestMs); } });
    return set;
}

KnobSet createOutputFilterKnobs (const ParameterAccess& access)
{
    KnobSet set;
    addKnob (set, access,
             { "HPF", "outputHighpass", 0.0,
               [] (double v) { return filterFrequencyToText (v, highpassLowestHz, highpassHighestHz); },
               [] (const juce::String& t)
               { return (double) filterFrequencyFromText (t, highpassLowestHz, highpassHighestHz); } });
    addKnob (set, access,
             { "LPF", "outputLowpass", 1.0,
               [] (double v) { return filterFrequencyToText (v, lowpassLowestHz, lowpassHighestHz); },
               [] (const juce::String& t)
               { return (double) filterFrequencyFromText (t, lowpassLowestHz, lowpassHighestHz); } });
    // The LPF was added last, so getLast picks it; the HPF keeps the normal ring.
    set.knobs.getLast()->setInverted (true);
    return set;
}
} // namespace Torvel::Control
