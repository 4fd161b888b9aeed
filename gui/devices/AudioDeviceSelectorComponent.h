#pragma once

#include "gui/lookandfeel/LookAndFeel.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <memory>

namespace Torvel
{
/** Audio and MIDI device settings for running the processor outside a plug-in host: the device
    type, the input and output devices with their channels, sample rate and buffer size (behind
    an "advanced settings" toggle when asked), the device's control panel and reset, the MIDI
    inputs and the MIDI output. It drives the AudioDeviceManager exactly as the framework's own
    selector does; it differs in its texts (no trailing colons, capitals on buttons), in its
    flat rounded buttons, and in listing the input before the output. The controls are
    refreshed whenever the device manager changes and once a second. */
class AudioDeviceSelectorComponent : public juce::Component, private juce::ChangeListener, private juce::Timer
{
public:
    AudioDeviceSelectorComponent (juce::AudioDeviceManager& deviceManager, int minAudioInputChannels,
                                  int maxAudioInputChannels, int minAudioOutputChannels,
                                  int maxAudioOutputChannels, bool showMidiInputOptions,
                                  bool showMidiOutputSelector, bool showChannelsAsStereoPairs,
                                  bool hideAdvancedOptionsWithButton);
    ~AudioDeviceSelectorComponent() override;

    juce::AudioDeviceManager& deviceManager;

    void setItemHeight (int itemHeight);
    int getItemHeight() const noexcept { return itemHeight; }
    juce::ListBox* getMidiInputSelectorListBox() const noexcept;

    void resized() override;

    class MidiInputSelectorComponentListBox;

private:
    void handleBluetoothButton();
    void updateDeviceType();
    void updateMidiOutput();
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;
    void updateAllControls();

    std::unique_ptr<juce::ComboBox> deviceTypeDropDown;
    std::unique_ptr<juce::Label> deviceTypeDropDownLabel;
    std::unique_ptr<juce::Component> audioDeviceSettingsComp;
    juce::String audioDeviceSettingsCompType;
    int itemHeight = 0;
    const int minOutputChannels, maxOutputChannels, minInputChannels, maxInputChannels;
    const bool showChannelsAsStereoPairs;
    const bool hideAdvancedOptionsWithButton;

    juce::Array<juce::MidiDeviceInfo> currentMidiOutputs;
    std::unique_ptr<MidiInputSelectorComponentListBox> midiInputsList;
    std::unique_ptr<juce::ComboBox> midiOutputSelector;
    std::unique_ptr<juce::Label> midiInputsLabel, midiOutputLabel;
    std::unique_ptr<juce::TextButton> bluetoothButton;

    JUCE_DECLARE_NON_COPYABLE (AudioDeviceSelectorComponent)
};

/** What the settings panel is set up for: the device manager and the channel limits. */
struct AudioDeviceSetupDetails
{
    juce::AudioDeviceManager* manager = nullptr;
    int minNumInputChannels = 0, maxNumInputChannels = 0;
    int minNumOutputChannels = 0, maxNumOutputChannels = 0;
    bool useStereoPairs = false;
};

/** The settings of one device type, from the top: input device with its level meter, input
    channels, output device with its test button, output channels, the advanced toggle, sample
    rate, buffer size, and the control-panel and reset buttons. Lays itself out only inside an
    AudioDeviceSelectorComponent. */
class AudioDeviceSettingsPanel : public juce::Component, private juce::ChangeListener
{
public:
    /** The flat, rounded buttons of the panel ("TEST", "CONTROL PANEL", "RESET DEVICE"). */
    class TextButtonLookAndFeel : public Torvel::LookAndFeel
    {
    public:
        TextButtonLookAndFeel();
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                                   bool highlighted, bool down) override;
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    };

    class ChannelSelectorListBox;

    AudioDeviceSettingsPanel (juce::AudioIODeviceType& type, const AudioDeviceSetupDetails& setup,
                              bool hideAdvancedOptionsWithButton);
    ~AudioDeviceSettingsPanel() override;

    void resized() override;
    void updateConfig (bool updateOutputDevice, bool updateInputDevice, bool updateSampleRate,
                       bool updateBufferSize);
    bool showDeviceControlPanel();
    void toggleAdvancedSettings();
    void showDeviceUIPanel();
    void playTestSound();
    void updateAllControls();
    void resetDevice();

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void showCorrectDeviceName (juce::ComboBox* box, bool isInput);
    void addNamesToDeviceBox (juce::ComboBox& combo, bool isInputs);
    int getLowestY() const;
    void updateControlPanelButton();
    void updateResetButton();
    void updateOutputsComboBox();
    void updateInputsComboBox();
    void updateSampleRateComboBox (juce::AudioIODevice* currentDevice);
    void updateBufferSizeComboBox (juce::AudioIODevice* currentDevice);
    /** A settings drop-down made with its label in the margin, or emptied to be filled again. */
    void makeOrClearDropDown (std::unique_ptr<juce::ComboBox>& box, std::unique_ptr<juce::Label>& label,
                              const juce::String& labelText);

    juce::AudioIODeviceType& type;
    const AudioDeviceSetupDetails setup;

    std::unique_ptr<juce::ComboBox> outputDeviceDropDown, inputDeviceDropDown, sampleRateDropDown,
        bufferSizeDropDown;
    std::unique_ptr<juce::Label> outputDeviceLabel, inputDeviceLabel, sampleRateLabel, bufferSizeLabel,
        inputChanLabel, outputChanLabel;
    std::unique_ptr<juce::TextButton> testButton;
    std::unique_ptr<juce::Component> inputLevelMeter;
    std::unique_ptr<juce::TextButton> showUIButton, showAdvancedSettingsButton, resetDeviceButton;
    TextButtonLookAndFeel buttonLookAndFeel;
    std::unique_ptr<ChannelSelectorListBox> inputChanList, outputChanList;

    JUCE_DECLARE_NON_COPYABLE (AudioDeviceSettingsPanel)
};

/** The input level of a device manager, drawn as the look-and-feel's level meter, 20 times a
    second while showing. */
class SimpleDeviceManagerInputLevelMeter : public juce::Component, private juce::Timer
{
public:
    explicit SimpleDeviceManagerInputLevelMeter (juce::AudioDeviceManager& manager);
    ~SimpleDeviceManagerInputLevelMeter() override;

    void paint (juce::Graphics&) override;

private:
    void timerCallback() override;

    juce::AudioDeviceManager& manager;
    juce::AudioDeviceManager::LevelMeter::Ptr inputLevelGetter;
    float level = 0.0f;
};
} // namespace Torvel
