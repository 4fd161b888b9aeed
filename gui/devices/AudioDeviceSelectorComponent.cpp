// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/devices/AudioDeviceSelectorComponent.h"

#include "gui/devices/AudioDeviceTypeChooser.h"
#include "gui/devices/MidiInputList.h"
#include "gui/devices/MidiOutputChooser.h"

namespace Torvel
{
namespace
{
    // Period of the refresh that rebuilds all controls, so they follow device and MIDI changes
    // between the manager's broadcasts.
    constexpr int refreshIntervalMs = 1000;
    // Fixed height of the Bluetooth button, independent of itemHeight.
    constexpr int bluetoothButtonHeight = 24;
    // Upper limit on the MIDI input row height when items are taller.
    constexpr int maxMidiRowHeight = 22;
} // namespace

AudioDeviceSelectorComponent::AudioDeviceSelectorComponent (juce::AudioDeviceManager& manager, int minInputs,
                                                            int maxInputs, int minOutputs, int maxOutputs,
                                                            bool showMidiInputOptions,
                                                            bool showMidiOutputSelector, bool stereoPairs,
                                                            bool hideAdvancedOptionsWithButton)
    : deviceManager (manager)
    , hideAdvancedOptions (hideAdvancedOptionsWithButton)
{
    // The channel limits are checked only in debug builds.
    jassert (0 <= minInputs && minInputs <= maxInputs);
    jassert (0 <= minOutputs && minOutputs <= maxOutputs);

    // These limits and the stereo-pair choice are what every settings panel made in
    // replacePanelIfTypeChanged is built from.
    panelDetails.manager = &deviceManager;
    panelDetails.minNumInputChannels = minInputs;
    panelDetails.maxNumInputChannels = maxInputs;
    panelDetails.minNumOutputChannels = minOutputs;
    panelDetails.maxNumOutputChannels = maxOutputs;
    panelDetails.useStereoPairs = stereoPairs;

    // With a single device type there is nothing to choose.
    if (deviceManager.getAvailableDeviceTypes().size() > 1)
    {
        // replacePanelIfTypeChanged reads this chooser's selected id minus one as the index into
        // the manager's device types.
        typeChooser = std::make_unique<AudioDeviceTypeChooser> (deviceManager);
        addAndMakeVisible (*typeChooser);
        typeChooser->onChange = [this] { chooseDeviceType(); };
    }

    if (showMidiInputOptions)
    {
        midiInputs = std::make_unique<MidiInputList> (deviceManager);
        addAndMakeVisible (*midiInputs);

        if (juce::BluetoothMidiDevicePairingDialogue::isAvailable())
        {
            bluetoothButton = std::make_unique<juce::TextButton> (TRANS ("Bluetooth MIDI"),
                                                                  TRANS ("Scan for bluetooth MIDI devices"));
            addAndMakeVisible (*bluetoothButton);
            // The lambda captures nothing: pairing needs only static calls.
            bluetoothButton->onClick = [] { openBluetoothPairing(); };
        }
    }

    if (showMidiOutputSelector)
    {
        midiOutput = std::make_unique<MidiOutputChooser>();
        addAndMakeVisible (*midiOutput);
        midiOutput->onChange = [this] { chooseMidiOutput(); };
    }

    // The listener is in place before the first update, so no change broadcast after it is missed.
    deviceManager.addChangeListener (this);
    updateAllControls();
    startTimer (refreshIntervalMs);
}

AudioDeviceSelectorComponent::~AudioDeviceSelectorComponent()
{
    // The timer and the listener are dropped first, so neither can call into a selector that is
    // being destroyed.
    stopTimer();
    deviceManager.removeChangeListener (this);
}

juce::ListBox* AudioDeviceSelectorComponent::getMidiInputSelectorListBox() const noexcept
{
    return midiInputs.get();
}

void AudioDeviceSelectorComponent::setItemHeight (int newItemHeight)
{
    itemHeight = newItemHeight;
    // The layout depends on the item height, so it is recomputed at once.
    resized();
}

void AudioDeviceSelectorComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateAllControls();
}

void AudioDeviceSelectorComponent::timerCallback()
{
    updateAllControls();
}

void AudioDeviceSelectorComponent::updateAllControls()
{
    if (typeChooser != nullptr)
        typeChooser->setText (deviceManager.getCurrentAudioDeviceType(), juce::dontSendNotification);

    replacePanelIfTypeChanged();

    if (midiInputs != nullptr)
        midiInputs->refresh();

    if (midiOutput != nullptr)
        midiOutput->listOutputs (deviceManager.getDefaultMidiOutputIdentifier());

    // Laid out last, since a new panel or changed lists can change the heights of rows.
    resized();
}

void AudioDeviceSelectorComponent::replacePanelIfTypeChanged()
{
    const auto currentTypeName = deviceManager.getCurrentAudioDeviceType();
    // A panel is made again only when none exists or the current type's name has changed;
    // chooseDeviceType clears it to force a new one.
    if (settingsPanel != nullptr && settingsPanelTypeName == currentTypeName)
        return;

    settingsPanelTypeName = currentTypeName;
    settingsPanel.reset();

    // Without a chooser there is one type, at index 0; a selected id of 3 gives index 2, and an id
    // of 0 gives −1, for which the array returns null and no panel is made.
    const int typeIndex = typeChooser != nullptr ? typeChooser->getSelectedId() - 1 : 0;
    if (auto* type = deviceManager.getAvailableDeviceTypes()[typeIndex])
    {
        settingsPanel = std::make_unique<AudioDeviceSettingsPanel> (*type, panelDetails, hideAdvancedOptions);
        // In place first: the panel lays itself out only inside its selector.
        addAndMakeVisible (*settingsPanel);
        settingsPanel->updateAllControls();
    }
}

void AudioDeviceSelectorComponent::chooseDeviceType()
{
    // Null when no type is chosen, and then nothing changes.
    auto* type = typeChooser->getChosenType();
    if (type == nullptr)
        return;

    // Without a panel, the next update always builds a new one for the chosen type.
    settingsPanel.reset();
    deviceManager.setCurrentAudioDeviceType (type->getTypeName(), true);
    // The manager says nothing when the type was already the current one.
    updateAllControls();
}

void AudioDeviceSelectorComponent::chooseMidiOutput()
{
    deviceManager.setDefaultMidiOutputDevice (midiOutput->getChosenIdentifier());
}

void AudioDeviceSelectorComponent::openBluetoothPairing()
{
    using juce::RuntimePermissions;

    // When permission is already given the dialogue opens at once; otherwise the request is
    // answered later, and the dialogue opens only if it was granted.
    if (RuntimePermissions::isGranted (RuntimePermissions::bluetoothMidi))
    {
        juce::BluetoothMidiDevicePairingDialogue::open();
        return;
    }

    RuntimePermissions::request (RuntimePermissions::bluetoothMidi,
                                 [] (bool granted)
                                 {
                                     if (granted)
                                         juce::BluetoothMidiDevicePairingDialogue::open();
                                 });
}

void AudioDeviceSelectorComponent::resized()
{
    // An item height of 24 gives a gap of 6 pixels.
    const int gap = itemHeight / 4;
    // The column starts 15 pixels down, at 35% of the width and 60% wide; its large height only
    // bounds what the rows take, and the final height comes from where its top ends up.
    juce::Rectangle<int> column (proportionOfWidth (0.35f), 15, proportionOfWidth (0.6f), 3000);

    if (typeChooser != nullptr)
    {
        typeChooser->setBounds (column.removeFromTop (itemHeight));
        column.removeFromTop (3 * gap);
    }

    if (settingsPanel != nullptr)
    {
        // The panel fits its height to its rows first; it spans the selector's full width.
        settingsPanel->resized();
        const auto panelArea = column.removeFromTop (settingsPanel->getHeight());
        settingsPanel->setBounds (0, panelArea.getY(), getWidth(), panelArea.getHeight());
        column.removeFromTop (gap);
    }

    if (midiInputs != nullptr)
    {
        midiInputs->setRowHeight (juce::jmin (maxMidiRowHeight, itemHeight));
        // The room below the column top, less one gap and one item row for what follows, caps the
        // MIDI input list at most 8 rows.
        const int roomLeft = getHeight() - column.getY() - gap - itemHeight;
        midiInputs->setBounds (
            column.removeFromTop (midiInputs->getBestHeight (juce::jmin (8 * itemHeight, roomLeft))));
        column.removeFromTop (gap);
    }

    if (bluetoothButton != nullptr)
    {
        bluetoothButton->setBounds (column.removeFromTop (bluetoothButtonHeight));
        column.removeFromTop (gap);
    }

    if (midiOutput != nullptr)
        midiOutput->setBounds (column.removeFromTop (itemHeight));

    // A further empty item height is left below the last control as a bottom margin.
    column.removeFromTop (itemHeight);
    // The width is kept and the height becomes the column's top, so the selector is as tall as its
    // controls.
    setSize (getWidth(), column.getY());
}
} // namespace Torvel
