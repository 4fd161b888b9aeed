// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/devices/AudioDeviceChooser.h"

namespace Torvel
{
AudioDeviceChooser::AudioDeviceChooser (juce::AudioIODeviceType& type, bool listsInputs,
                                        const juce::String& captionText)
    : CaptionedComboBox (captionText)
    , deviceType (type)
    , inputs (listsInputs)
{
}

juce::String AudioDeviceChooser::noDeviceText()
{
    return "<< " + TRANS ("none") + " >>";
}

void AudioDeviceChooser::listDevices()
{
    // Cleared without notification, so rebuilding the list does not look like a choice to
    // listeners.
    clear (juce::dontSendNotification);

    // Item ids count from one; the device at index i has id i + 1.
    int id = 1;
    // The framework combo box does not accept an item id of 0.
    for (const auto& name : deviceType.getDeviceNames (inputs))
        addItem (name, id++);

    // "None" carries id −1 and stays chosen until showOpenDevice picks a device.
    addItem (noDeviceText(), noDeviceId);
    setSelectedId (noDeviceId, juce::dontSendNotification);
}

bool AudioDeviceChooser::showOpenDevice (juce::AudioIODevice* openDevice)
{
    const int index = deviceType.getIndexOfDevice (openDevice, inputs);
    // A device not in the list gives index −1, which is noDeviceId, so "none" is shown.
    setSelectedId (index >= 0 ? index + 1 : index, juce::dontSendNotification);
    return index >= 0;
}

juce::String AudioDeviceChooser::getChosenDeviceName() const
{
    // Only the "none" entry has a negative id; any other choice gives the device name shown in the
    // box.
    return getSelectedId() < 0 ? juce::String() : getText();
}
} // namespace Torvel
