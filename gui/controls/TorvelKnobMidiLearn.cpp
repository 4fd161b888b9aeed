// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/TorvelKnobMidiLearn.h"

TorvelKnobMidiLearn::TorvelKnobMidiLearn (const juce::String& name)
    : TorvelKnob (name)
{
}

void TorvelKnobMidiLearn::mouseDown (const juce::MouseEvent& e)
{
    // Only the right button opens the menu; any other press goes to the slider so dragging still
    // works.
    if (!e.mods.isRightButtonDown())
    {
        TorvelKnob::mouseDown (e);
        return;
    }
    juce::PopupMenu menu;
    menu.addItem (learnItem, "Learn");
    menu.addSeparator();
    menu.addItem (clearItem, "Clear Controllers");
    // forComponent hands the callback a pointer that is null once the knob is deleted, so a menu
    // outliving its knob sends nothing.
    menu.showMenuAsync (juce::PopupMenu::Options(),
                        juce::ModalCallbackFunction::forComponent (handleMenuResult, this));
}

void TorvelKnobMidiLearn::handleMenuResult (int result, TorvelKnobMidiLearn* knob)
{
    if (knob == nullptr)
        return;
    // The message is the prefix followed by the knob's component name, so a listener can tell
    // which knob asked.
    if (result == learnItem)
        knob->sendActionMessage (learnMessagePrefix + knob->getName());
    else if (result == clearItem)
        knob->sendActionMessage (clearMessagePrefix + knob->getName());
}
