// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/devices/MidiInputList.h"

namespace Torvel
{
// The empty-list text is wrapped in brackets. The model is set in the body only after inputs has
// been filled, because TickListBox leaves setting the model to its subclasses.
MidiInputList::MidiInputList (juce::AudioDeviceManager& deviceManager)
    : TickListBox (TRANS ("MIDI inputs"), juce::Justification::topRight,
                   "(" + TRANS ("No MIDI inputs available") + ")")
    , manager (deviceManager)
{
    inputs = juce::MidiInput::getAvailableDevices();
    setModel (this);
    setOutlineThickness (1);
}

void MidiInputList::refresh()
{
    inputs = juce::MidiInput::getAvailableDevices();
    // updateContent makes the list box ask getNumRows again, so the row count follows the newly
    // fetched device list.
    updateContent();
    repaint();
}

int MidiInputList::getBestHeight (int preferredHeight)
{
    const int outline = 2 * getOutlineThickness();
    const int allRows = getNumRows() * getRowHeight() + outline;
    // Example with 22-pixel rows and a 1-pixel outline: five inputs need 112, so a preferred 80
    // gives 80. An empty list still gets the two-row minimum of 46.
    return juce::jmax (2 * getRowHeight() + outline, juce::jmin (allRows, preferredHeight));
}

int MidiInputList::getNumRows()
{
    return inputs.size();
}

void MidiInputList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    // The list box can also ask for rows past the last one while painting; those rows draw
    // nothing.
    if (!juce::isPositiveAndBelow (row, inputs.size()))
        return;

    if (rowIsSelected)
        g.fillAll (findColour (juce::TextEditor::highlightColourId).withMultipliedAlpha (0.3f));

    const auto& input = inputs.getReference (row);
    // The tick is read from the device manager each time the row is painted, so it shows the
    // manager's current state.
    drawTickedRow (g, input.name, manager.isMidiInputDeviceEnabled (input.identifier), width, height);
}

void MidiInputList::toggleRow (int row)
{
    if (!juce::isPositiveAndBelow (row, inputs.size()))
        return;

    // The new state is the inverse of what the manager reports at this moment, not of what was
    // last drawn.
    const auto id = inputs[row].identifier;
    manager.setMidiInputDeviceEnabled (id, !manager.isMidiInputDeviceEnabled (id));
}
} // namespace Torvel
