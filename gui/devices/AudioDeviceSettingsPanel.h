// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/devices/AudioDeviceSetupDetails.h"
#include "gui/devices/DevicePanelButtonLookAndFeel.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Torvel
{
class AudioChannelList;
class AudioDeviceChooser;
class BufferSizeChooser;
class SampleRateChooser;
class SimpleDeviceManagerInputLevelMeter;

/** The settings of one device type, from the top: input device with its level meter, input
    channels, output device with its test button, output channels, the advanced toggle, sample
    rate, buffer size, and the control-panel and reset buttons. It refills itself whenever the
    device manager changes, and lays itself out only inside an AudioDeviceSelectorComponent, whose
    item height it takes. */
class AudioDeviceSettingsPanel : public juce::Component, private juce::ChangeListener
{
public:
    using TextButtonLookAndFeel = DevicePanelButtonLookAndFeel;
    using ChannelSelectorListBox = AudioChannelList;

    AudioDeviceSettingsPanel (juce::AudioIODeviceType& type, const AudioDeviceSetupDetails& details,
                              bool hideAdvancedOptionsWithButton);
    ~AudioDeviceSettingsPanel() override;

    void resized() override;

    /** Applies what the drop-downs say: the devices, or else the sample rate, or else the buffer
        size. A device that will not open is reported in a message box. */
    void updateConfig (bool outputDeviceChanged, bool inputDeviceChanged, bool sampleRateChanged,
                       bool bufferSizeChanged);
    /** Opens the device's own control panel; true when the device should be reopened. */
    bool showDeviceControlPanel();
    void toggleAdvancedSettings();
    void showDeviceUIPanel();
    void playTestSound();
    /** Refills every control from the device manager, then fits the panel's height to them. */
    void updateAllControls();
    void resetDevice();

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void refreshOutputRow();
    void refreshInputRow();
    void showOpenDevices();
    void refreshControlPanelButton();
    void refreshResetButton();
    void refreshChannelLists (juce::AudioIODevice& device);
    void refreshAdvancedRows (juce::AudioIODevice& device);
    void dropDeviceRows();
    void reportIfFailed (const juce::String& error);
    std::unique_ptr<juce::TextButton> makePanelButton (const juce::String& text, const juce::String& tooltip,
                                                       std::function<void()> onClick);
    int bottomOfChildren() const;

    juce::AudioIODeviceType& deviceType;
    const AudioDeviceSetupDetails details;
    juce::AudioDeviceManager& manager;

    std::unique_ptr<AudioDeviceChooser> outputChooser, inputChooser;
    std::unique_ptr<SampleRateChooser> rateChooser;
    std::unique_ptr<BufferSizeChooser> bufferChooser;
    std::unique_ptr<juce::TextButton> testButton;
    std::unique_ptr<SimpleDeviceManagerInputLevelMeter> levelMeter;
    std::unique_ptr<juce::TextButton> controlPanelButton, advancedToggle, resetButton;
    // Held here and lent to the buttons above, which let go of it in the destructor.
    TextButtonLookAndFeel buttonLook;
    std::unique_ptr<AudioChannelList> inputChannels, outputChannels;

    JUCE_DECLARE_NON_COPYABLE (AudioDeviceSettingsPanel)
};
} // namespace Torvel
