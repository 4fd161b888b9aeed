// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/devices/MidiOutputChooser.h"

#include "gui/devices/AudioDeviceChooser.h"

namespace Torvel
{
namespace
{
    // Id of the "none" item. ComboBox ids must not be 0, and output ids start at 1, so this can
    // never collide with an output.
    constexpr int noOutputId = -1;
} // namespace

MidiOutputChooser::MidiOutputChooser()
    : CaptionedComboBox (TRANS ("MIDI Output"), "lm")
{
}

void MidiOutputChooser::listOutputs (const juce::String& defaultIdentifier)
{
    clear();
    outputs = juce::MidiOutput::getAvailableDevices();

    addItem (AudioDeviceChooser::noDeviceText(), noOutputId);
    addSeparator();

    // The output at index i has id i + 1.
    for (int index = 0; index < outputs.size(); ++index)
    {
        const auto& output = outputs.getReference (index);
        addItem (output.name, index + 1);

        // With an empty or unmatched identifier, no item is selected and getSelectedId returns 0.
        if (defaultIdentifier.isNotEmpty() && output.identifier == defaultIdentifier)
            setSelectedId (index + 1);
    }
}

juce::String MidiOutputChooser::getChosenIdentifier() const
{
    const int id = getSelectedId();
    // Example: id 3 maps to outputs[2]. Both the "none" item's -1 and an empty selection's 0 yield
    // an empty identifier.
    return id > 0 ? outputs[id - 1].identifier : juce::String();
}
} // namespace Torvel
