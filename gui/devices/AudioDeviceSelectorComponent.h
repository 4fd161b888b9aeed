// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/devices/AudioDeviceSettingsPanel.h"
#include "gui/devices/AudioDeviceSetupDetails.h"
#include "gui/devices/SimpleDeviceManagerInputLevelMeter.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <memory>

namespace Torvel
{
class AudioDeviceTypeChooser;
class MidiInputList;
class MidiOutputChooser;

/** Audio and MIDI device settings for running the processor outside a plug-in host: the device
    type, a settings panel for that type (devices, channels, rate, buffer size), the MIDI inputs
    and the MIDI output. Everything is read again from the device manager whenever it changes,
    and once a second, since devices come and go without telling it. */
class AudioDeviceSelectorComponent : public juce::Component, private juce::ChangeListener, private juce::Timer
{
public:
    using MidiInputSelectorComponentListBox = MidiInputList;

    AudioDeviceSelectorComponent (juce::AudioDeviceManager& deviceManager, int minAudioInputChannels,
                                  int maxAudioInputChannels, int minAudioOutputChannels,
                                  int maxAudioOutputChannels, bool showMidiInputOptions,
                                  bool showMidiOutputSelector, bool showChannelsAsStereoPairs,
                                  bool hideAdvancedOptionsWithButton);
    ~AudioDeviceSelectorComponent() override;

    juce::AudioDeviceManager& deviceManager;

    /** The height of one row of controls; the gaps between rows are a quarter of it. */
    void setItemHeight (int itemHeight);
    int getItemHeight() const noexcept { return itemHeight; }
    juce::ListBox* getMidiInputSelectorListBox() const noexcept;

    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;

    void updateAllControls();
    void replacePanelIfTypeChanged();
    void chooseDeviceType();
    void chooseMidiOutput();
    static void openBluetoothPairing();

    AudioDeviceSetupDetails panelDetails;
    const bool hideAdvancedOptions;
    int itemHeight = 24;

    std::unique_ptr<AudioDeviceTypeChooser> typeChooser;
    std::unique_ptr<AudioDeviceSettingsPanel> settingsPanel;
    juce::String settingsPanelTypeName;
    std::unique_ptr<MidiInputList> midiInputs;
    std::unique_ptr<juce::TextButton> bluetoothButton;
    std::unique_ptr<MidiOutputChooser> midiOutput;

    JUCE_DECLARE_NON_COPYABLE (AudioDeviceSelectorComponent)
};
} // namespace Torvel
