// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/controls/TorvelKnob.h"

/** A filmstrip knob whose right-click menu asks for a MIDI controller to be learnt or cleared.
    The knob only announces the request, as an action message that names the knob (its
    component name); whoever owns the MIDI mapping listens for it. */
class TorvelKnobMidiLearn : public TorvelKnob, public juce::ActionBroadcaster
{
public:
    explicit TorvelKnobMidiLearn (const juce::String& name);

    /** Right button: the menu ("Learn", a separator, "Clear Controllers"), shown asynchronously.
        Any other button: the slider's own handling (dragging). */
    void mouseDown (const juce::MouseEvent&) override;

    /** The menu's result for a knob, dropped when the knob no longer exists: 1 sends the learn
        message, 2 the clear message, anything else (0: dismissed) nothing. */
    static void handleMenuResult (int result, TorvelKnobMidiLearn* knob);

    enum MenuItem
    {
        learnItem = 1,
        clearItem = 2
    };

    static constexpr const char* learnMessagePrefix = "TorvelKnobMidiLearn midiLearn paramName:";
    static constexpr const char* clearMessagePrefix = "TorvelKnobMidiLearn midiClear paramName:";
};
