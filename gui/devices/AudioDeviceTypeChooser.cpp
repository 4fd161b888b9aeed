// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/devices/AudioDeviceTypeChooser.h"

namespace Torvel
{
AudioDeviceTypeChooser::AudioDeviceTypeChooser (juce::AudioDeviceManager& deviceManager)
    : CaptionedComboBox (TRANS ("Audio device type"))
    , manager (deviceManager)
{
    // Right-justified so the caption text ends next to the box it labels.
    getCaption().setJustificationType (juce::Justification::centredRight);

    // The type at index i has id i + 1.
    int id = 1;
    for (auto* type : manager.getAvailableDeviceTypes())
        addItem (type->getTypeName(), id++);
}

juce::AudioIODeviceType* AudioDeviceTypeChooser::getChosenType() const
{
    // No selection gives id 0 and index -1, which the owned array's bounds-checked [] answers with
    // nullptr.
    return manager.getAvailableDeviceTypes()[getSelectedId() - 1];
}
} // namespace Torvel
