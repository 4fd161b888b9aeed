// Follows the framework's own device selector step for step (device handling, lists, timers),
// with our texts, buttons and row order.
#include "gui/devices/AudioDeviceSelectorComponent.h"

#include <cmath>

namespace Torvel
{
using namespace juce;

namespace
{
    String getNoDeviceString()
    {
        return "<< " + TRANS ("none") + " >>";
    }

    void drawTextLayout (Graphics& g, Component& owner, StringRef text, const Rectangle<int>& textBounds,
                         bool enabled)
    {
        const auto textColour =
            owner.findColour (ListBox::textColourId, true).withMultipliedAlpha (enabled ? 1.0f : 0.6f);

        AttributedString attributedString{ text };
        attributedString.setColour (textColour);
        attributedString.setFont ((float) textBounds.getHeight() * 0.6f);
        attributedString.setJustification (Justification::centredLeft);
        attributedString.setWordWrap (AttributedString::WordWrap::none);

        TextLayout textLayout;
        textLayout.createLayout (attributedString, (float) textBounds.getWidth(),
                                 (float) textBounds.getHeight());
        textLayout.draw (g, textBounds.toFloat());
    }

    /** A list row: a tick box left of the tick position (the row height), then the text. */
    void drawTickRow (Graphics& g, ListBox& list, const String& text, bool enabled, int width, int height)
    {
        const auto x = list.getRowHeight();
        const auto tickW = (float) height * 0.75f;

        list.getLookAndFeel().drawTickBox (g, list, (float) x - tickW, ((float) height - tickW) * 0.5f, tickW,
                                           tickW, enabled, true, true, false);

        drawTextLayout (g, list, text, { x + 5, 0, width - x - 5, height }, enabled);
    }

    /** The message an empty list shows in its upper half. */
    void drawNoItemsMessage (Graphics& g, const ListBox& list, const String& message)
    {
        g.setColour (Colours::grey);
        g.setFont (0.5f * (float) list.getRowHeight());
        g.drawText (message, 0, 0, list.getWidth(), list.getHeight() / 2, Justification::centred, true);
    }

    /** Rows of a list: the row height times the rows, at least two, at most what fits the
            maximum height, plus the outline. */
    int bestListHeight (const ListBox& list, int numRows, int maxHeight)
    {
        return list.getRowHeight() * jlimit (2, jmax (2, maxHeight / list.getRowHeight()), numRows)
               + list.getOutlineThickness() * 2;
    }

    /** A list whose rows carry tick boxes (the MIDI inputs, the audio channels): a click left of
        the tick position (the row height), a double click or Return flips a row, and an empty
        list says so. The list sets itself as its model once its rows are known. */
    class TickListBox : public ListBox, protected ListBoxModel
    {
    public:
        explicit TickListBox (const String& noItemsText)
            : ListBox ({}, nullptr)
            , noItemsMessage (noItemsText)
        {
        }

        void listBoxItemClicked (int row, const MouseEvent& e) override
        {
            selectRow (row);

            if (e.x < getTickX())
                flipEnablement (row);
        }

        void listBoxItemDoubleClicked (int row, const MouseEvent&) override { flipEnablement (row); }
        void returnKeyPressed (int row) override { flipEnablement (row); }

        void paint (Graphics& g) override
        {
            ListBox::paint (g);

            if (getNumRows() == 0)
                drawNoItemsMessage (g, *this, noItemsMessage);
        }

    protected:
        virtual void flipEnablement (int row) = 0;
        int getTickX() const { return getRowHeight(); }

    private:
        const String noItemsMessage;
    };
} // namespace

//== Input level meter ========================================================================
SimpleDeviceManagerInputLevelMeter::SimpleDeviceManagerInputLevelMeter (AudioDeviceManager& m)
    : manager (m)
{
    startTimerHz (20);
    inputLevelGetter = manager.getInputLevelGetter();
}

SimpleDeviceManagerInputLevelMeter::~SimpleDeviceManagerInputLevelMeter()
{
    stopTimer();
}

void SimpleDeviceManagerInputLevelMeter::timerCallback()
{
    if (isShowing())
    {
        auto newLevel = (float) inputLevelGetter->getCurrentLevel();

        if (std::abs (level - newLevel) > 0.005f)
        {
            level = newLevel;
            repaint();
        }
    }
    else
    {
        level = 0;
    }
}

void SimpleDeviceManagerInputLevelMeter::paint (Graphics& g)
{
    // A little skew makes low levels easier to see.
    getLookAndFeel().drawLevelMeter (g, getWidth(), getHeight(), (float) std::exp (std::log (level) / 3.0));
}

//== MIDI input list ==========================================================================
class AudioDeviceSelectorComponent::MidiInputSelectorComponentListBox : public TickListBox
{
public:
    MidiInputSelectorComponentListBox (AudioDeviceManager& dm, const String& noItems)
        : TickListBox (noItems)
        , deviceManager (dm)
    {
        updateDevices();
        setModel (this);
        setOutlineThickness (1);
    }

    void updateDevices() { items = MidiInput::getAvailableDevices(); }

    int getNumRows() override { return items.size(); }

    void paintListBoxItem (int row, Graphics& g, int width, int height, bool rowIsSelected) override
    {
        if (isPositiveAndBelow (row, items.size()))
        {
            if (rowIsSelected)
                g.fillAll (findColour (TextEditor::highlightColourId).withMultipliedAlpha (0.3f));

            auto item = items[row];
            bool enabled = deviceManager.isMidiInputDeviceEnabled (item.identifier);

            drawTickRow (g, *this, item.name, enabled, width, height);
        }
    }

    int getBestHeight (int preferredHeight)
    {
        auto extra = getOutlineThickness() * 2;
        return jmax (getRowHeight() * 2 + extra,
                     jmin (getRowHeight() * getNumRows() + extra, preferredHeight));
    }

private:
    void flipEnablement (const int row) override
    {
        if (isPositiveAndBelow (row, items.size()))
        {
            auto identifier = items[row].identifier;
            deviceManager.setMidiInputDeviceEnabled (identifier,
                                                     !deviceManager.isMidiInputDeviceEnabled (identifier));
        }
    }

    AudioDeviceManager& deviceManager;
    Array<MidiDeviceInfo> items;
};

//== Channel lists ============================================================================
class AudioDeviceSettingsPanel::ChannelSelectorListBox : public TickListBox
{
public:
    enum BoxType
    {
        audioInputType,
        audioOutputType
    };

    ChannelSelectorListBox (const AudioDeviceSetupDetails& setupDetails, BoxType boxType,
                            const String& noItemsText)
        : TickListBox (noItemsText)
        , setup (setupDetails)
        , type (boxType)
    {
        refresh();
        setModel (this);
        setOutlineThickness (1);
    }

    void refresh()
    {
        items.clear();

        if (auto* currentDevice = setup.manager->getCurrentAudioDevice())
        {
            if (type == audioInputType)
                items = currentDevice->getInputChannelNames();
            else if (type == audioOutputType)
                items = currentDevice->getOutputChannelNames();

            if (setup.useStereoPairs)
            {
                StringArray pairs;

                for (int i = 0; i < items.size(); i += 2)
                {
                    auto& name = items[i];

                    if (i + 1 >= items.size())
                        pairs.add (name.trim());
                    else
                        pairs.add (getNameForChannelPair (name, items[i + 1]));
                }

                items = pairs;
            }
        }

        updateContent();
        repaint();
    }

    int getNumRows() override { return items.size(); }

    void paintListBoxItem (int row, Graphics& g, int width, int height, bool) override
    {
        if (isPositiveAndBelow (row, items.size()))
        {
            g.fillAll (findColour (ListBox::backgroundColourId));

            auto item = items[row];
            bool enabled = false;
            auto config = setup.manager->getAudioDeviceSetup();

            if (setup.useStereoPairs)
            {
                if (type == audioInputType)
                    enabled = config.inputChannels[row * 2] || config.inputChannels[row * 2 + 1];
                else if (type == audioOutputType)
                    enabled = config.outputChannels[row * 2] || config.outputChannels[row * 2 + 1];
            }
            else
            {
                if (type == audioInputType)
                    enabled = config.inputChannels[row];
                else if (type == audioOutputType)
                    enabled = config.outputChannels[row];
            }

            drawTickRow (g, *this, item, enabled, width, height);
        }
    }

    int getBestHeight (int maxHeight) { return bestListHeight (*this, getNumRows(), maxHeight); }

private:
    static String getNameForChannelPair (const String& name1, const String& name2)
    {
        String commonBit;

        for (int j = 0; j < name1.length(); ++j)
            if (name1.substring (0, j).equalsIgnoreCase (name2.substring (0, j)))
                commonBit = name1.substring (0, j);

        // Split only at a blank, so that "input 11" + "input 12" does not become "input 11 + 2".
        while (commonBit.isNotEmpty() && !CharacterFunctions::isWhitespace (commonBit.getLastCharacter()))
            commonBit = commonBit.dropLastCharacters (1);

        return name1.trim() + " + " + name2.substring (commonBit.length()).trim();
    }

    void flipEnablement (int row) override
    {
        if (isPositiveAndBelow (row, items.size()))
        {
            auto config = setup.manager->getAudioDeviceSetup();

            if (setup.useStereoPairs)
            {
                BigInteger bits;
                auto& original = (type == audioInputType ? config.inputChannels : config.outputChannels);

                for (int i = 0; i < 256; i += 2)
                    bits.setBit (i / 2, original[i] || original[i + 1]);

                if (type == audioInputType)
                {
                    config.useDefaultInputChannels = false;
                    flipBit (bits, row, setup.minNumInputChannels / 2, setup.maxNumInputChannels / 2);
                }
                else
                {
                    config.useDefaultOutputChannels = false;
                    flipBit (bits, row, setup.minNumOutputChannels / 2, setup.maxNumOutputChannels / 2);
                }

                for (int i = 0; i < 256; ++i)
                    original.setBit (i, bits[i / 2]);
            }
            else
            {
                if (type == audioInputType)
                {
                    config.useDefaultInputChannels = false;
                    flipBit (config.inputChannels, row, setup.minNumInputChannels, setup.maxNumInputChannels);
                }
                else
                {
                    config.useDefaultOutputChannels = false;
                    flipBit (config.outputChannels, row, setup.minNumOutputChannels,
                             setup.maxNumOutputChannels);
                }
            }

            setup.manager->setAudioDeviceSetup (config, true);
        }
    }

    static void flipBit (BigInteger& chans, int index, int minNumber, int maxNumber)
    {
        auto numActive = chans.countNumberOfSetBits();

        if (chans[index])
        {
            if (numActive > minNumber)
                chans.setBit (index, false);
        }
        else
        {
            if (numActive >= maxNumber)
            {
                auto firstActiveChan = chans.findNextSetBit (0);
                chans.clearBit (index > firstActiveChan ? firstActiveChan : chans.getHighestBit());
            }

            chans.setBit (index, true);
        }
    }

    const AudioDeviceSetupDetails setup;
    const BoxType type;
    StringArray items;
};

//== The panel's buttons ======================================================================
AudioDeviceSettingsPanel::TextButtonLookAndFeel::TextButtonLookAndFeel()
{
    setColour (TextButton::buttonColourId, Colour (0xffa5a4a4).withAlpha (0.2f));
}

juce::Font AudioDeviceSettingsPanel::TextButtonLookAndFeel::getTextButtonFont (TextButton&, int)
{
    return getDefaultFont();
}

void AudioDeviceSettingsPanel::TextButtonLookAndFeel::drawButtonBackground (Graphics& g, Button& button,
                                                                            const Colour& backgroundColour,
                                                                            bool highlighted, bool down)
{
    constexpr float cornerSize = 4.0f;
    const auto bounds = button.getLocalBounds().toFloat().reduced (0.5f);

    auto colour = backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f)
                      .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);
    if (down)
        colour = colour.contrasting (0.2f);
    else if (highlighted)
        colour = colour.contrasting (0.05f);

    if (button.isMouseOver (false))
        colour = colour.brighter (0.4f);

    g.setColour (colour);

    const bool left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
    const bool top = button.isConnectedOnTop(), bottom = button.isConnectedOnBottom();
    if (left || right || top || bottom)
    {
        Path path;
        path.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(),
                                  cornerSize, cornerSize, !(left || top), !(top || right), !(left || bottom),
                                  !(right || bottom));
        g.fillPath (path);
    }
    else
    {
        g.fillRoundedRectangle (bounds, cornerSize);
    }
}

//== The settings panel =======================================================================
AudioDeviceSettingsPanel::AudioDeviceSettingsPanel (AudioIODeviceType& t,
                                                    const AudioDeviceSetupDetails& setupDetails,
                                                    const bool hideAdvancedOptionsWithButton)
    : type (t)
    , setup (setupDetails)
{
    if (hideAdvancedOptionsWithButton)
    {
        showAdvancedSettingsButton = std::make_unique<TextButton> (TRANS ("Show advanced settings..."));
        addAndMakeVisible (showAdvancedSettingsButton.get());
        showAdvancedSettingsButton->setClickingTogglesState (true);
        showAdvancedSettingsButton->onClick = [this] { toggleAdvancedSettings(); };
    }

    type.scanForDevices();

    setup.manager->addChangeListener (this);
}

AudioDeviceSettingsPanel::~AudioDeviceSettingsPanel()
{
    setup.manager->removeChangeListener (this);

    // The buttons' look-and-feel is a member: let go of it before the members go.
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<TextButton*> (child))
            button->setLookAndFeel (nullptr);
}

void AudioDeviceSettingsPanel::resized()
{
    auto* parent = findParentComponentOfClass<AudioDeviceSelectorComponent>();
    if (parent == nullptr)
        return;

    Rectangle<int> r (proportionOfWidth (0.35f), 0, proportionOfWidth (0.6f), 3000);

    const int maxListBoxHeight = 100;
    const int h = parent->getItemHeight();
    const int space = h / 4;
    // A channel list as tall as its rows want, its label centred on it in the margin.
    const auto placeChannelList = [&] (ChannelSelectorListBox* list, Label* label)
    {
        if (list == nullptr)
            return;
        list->setRowHeight (jmin (22, h));
        list->setBounds (r.removeFromTop (list->getBestHeight (maxListBoxHeight)));
        label->setBounds (0, list->getBounds().getCentreY() - h / 2, r.getX(), h);
        r.removeFromTop (space);
    };

    if (inputDeviceDropDown != nullptr)
    {
        // The test button is fitted further down: the meter takes its width from the last layout.
        auto row = r.removeFromTop (h);

        inputLevelMeter->setBounds (
            row.removeFromRight (testButton != nullptr ? testButton->getWidth() : row.getWidth() / 6));
        row.removeFromRight (space);
        inputDeviceDropDown->setBounds (row);
        r.removeFromTop (space);
    }

    placeChannelList (inputChanList.get(), inputChanLabel.get());

    r.removeFromTop (space * 2);

    if (outputDeviceDropDown != nullptr)
    {
        auto row = r.removeFromTop (h);

        if (testButton != nullptr)
        {
            testButton->changeWidthToFitText (h);
            testButton->setBounds (row.removeFromRight (testButton->getWidth()));
            row.removeFromRight (space);
        }

        outputDeviceDropDown->setBounds (row);
        r.removeFromTop (space);
    }

    placeChannelList (outputChanList.get(), outputChanLabel.get());

    r.removeFromTop (space * 2);

    if (showAdvancedSettingsButton != nullptr && sampleRateDropDown != nullptr
        && bufferSizeDropDown != nullptr)
    {
        showAdvancedSettingsButton->setBounds (r.removeFromTop (h));
        r.removeFromTop (space);
        showAdvancedSettingsButton->changeWidthToFitText();
    }

    auto advancedSettingsVisible =
        showAdvancedSettingsButton == nullptr || showAdvancedSettingsButton->getToggleState();

    if (sampleRateDropDown != nullptr)
    {
        sampleRateDropDown->setVisible (advancedSettingsVisible);

        if (advancedSettingsVisible)
        {
            sampleRateDropDown->setBounds (r.removeFromTop (h));
            r.removeFromTop (space);
        }
    }

    if (bufferSizeDropDown != nullptr)
    {
        bufferSizeDropDown->setVisible (advancedSettingsVisible);

        if (advancedSettingsVisible)
        {
            bufferSizeDropDown->setBounds (r.removeFromTop (h));
            r.removeFromTop (space);
        }
    }

    r.removeFromTop (space);

    if (showUIButton != nullptr || resetDeviceButton != nullptr)
    {
        auto buttons = r.removeFromTop (h);

        if (showUIButton != nullptr)
        {
            showUIButton->setVisible (advancedSettingsVisible);
            showUIButton->changeWidthToFitText (h);
            showUIButton->setBounds (buttons.removeFromLeft (showUIButton->getWidth()));
            buttons.removeFromLeft (space);
        }

        if (resetDeviceButton != nullptr)
        {
            resetDeviceButton->setVisible (advancedSettingsVisible);
            resetDeviceButton->changeWidthToFitText (h);
            resetDeviceButton->setBounds (buttons.removeFromLeft (resetDeviceButton->getWidth()));
        }

        r.removeFromTop (space);
    }

    setSize (getWidth(), r.getY());
}

void AudioDeviceSettingsPanel::updateConfig (bool updateOutputDevice, bool updateInputDevice,
                                             bool updateSampleRate, bool updateBufferSize)
{
    auto config = setup.manager->getAudioDeviceSetup();
    String error;

    if (updateOutputDevice || updateInputDevice)
    {
        if (outputDeviceDropDown != nullptr)
            config.outputDeviceName =
                outputDeviceDropDown->getSelectedId() < 0 ? String() : outputDeviceDropDown->getText();

        if (inputDeviceDropDown != nullptr)
            config.inputDeviceName =
                inputDeviceDropDown->getSelectedId() < 0 ? String() : inputDeviceDropDown->getText();

        if (!type.hasSeparateInputsAndOutputs())
            config.inputDeviceName = config.outputDeviceName;

        if (updateInputDevice)
            config.useDefaultInputChannels = true;
        else
            config.useDefaultOutputChannels = true;

        error = setup.manager->setAudioDeviceSetup (config, true);

        showCorrectDeviceName (inputDeviceDropDown.get(), true);
        showCorrectDeviceName (outputDeviceDropDown.get(), false);

        updateControlPanelButton();
        resized();
    }
    else if (updateSampleRate)
    {
        if (sampleRateDropDown->getSelectedId() > 0)
        {
            config.sampleRate = sampleRateDropDown->getSelectedId();
            error = setup.manager->setAudioDeviceSetup (config, true);
        }
    }
    else if (updateBufferSize)
    {
        if (bufferSizeDropDown->getSelectedId() > 0)
        {
            config.bufferSize = bufferSizeDropDown->getSelectedId();
            error = setup.manager->setAudioDeviceSetup (config, true);
        }
    }

    if (error.isNotEmpty())
        AlertWindow::showMessageBoxAsync (MessageBoxIconType::WarningIcon,
                                          TRANS ("Error when trying to open audio device!"), error);
}

bool AudioDeviceSettingsPanel::showDeviceControlPanel()
{
    if (auto* device = setup.manager->getCurrentAudioDevice())
    {
        Component modalWindow;
        modalWindow.setOpaque (true);
        modalWindow.addToDesktop (0);
        modalWindow.enterModalState();

        return device->showControlPanel();
    }

    return false;
}

void AudioDeviceSettingsPanel::toggleAdvancedSettings()
{
    showAdvancedSettingsButton->setButtonText (
        (showAdvancedSettingsButton->getToggleState() ? "Hide " : "Show ") + String ("advanced settings..."));
    resized();
}

void AudioDeviceSettingsPanel::showDeviceUIPanel()
{
    if (showDeviceControlPanel())
    {
        setup.manager->closeAudioDevice();
        setup.manager->restartLastAudioDevice();
        getTopLevelComponent()->toFront (true);
    }
}

void AudioDeviceSettingsPanel::playTestSound()
{
    setup.manager->playTestSound();
}

void AudioDeviceSettingsPanel::updateAllControls()
{
    updateOutputsComboBox();
    updateInputsComboBox();

    updateControlPanelButton();
    updateResetButton();

    if (auto* currentDevice = setup.manager->getCurrentAudioDevice())
    {
        // A channel list with its label while the device has more channels than the least
        // asked for; none otherwise.
        const auto updateChannelList = [this] (std::unique_ptr<ChannelSelectorListBox>& list,
                                               std::unique_ptr<Label>& label, bool shown,
                                               ChannelSelectorListBox::BoxType boxType,
                                               const String& noItemsText, const String& labelText)
        {
            if (!shown)
            {
                label.reset();
                list.reset();
                return;
            }
            if (list == nullptr)
            {
                list = std::make_unique<ChannelSelectorListBox> (setup, boxType, noItemsText);
                addAndMakeVisible (list.get());
                label = std::make_unique<Label> (String(), labelText);
                label->setJustificationType (Justification::centredRight);
                label->attachToComponent (list.get(), true);
            }
            list->refresh();
        };

        updateChannelList (outputChanList, outputChanLabel,
                           setup.maxNumOutputChannels > 0
                               && setup.minNumOutputChannels < currentDevice->getOutputChannelNames().size(),
                           ChannelSelectorListBox::audioOutputType,
                           TRANS ("(no audio output channels found)"), TRANS ("Output Channels"));
        updateChannelList (inputChanList, inputChanLabel,
                           setup.maxNumInputChannels > 0
                               && setup.minNumInputChannels < currentDevice->getInputChannelNames().size(),
                           ChannelSelectorListBox::audioInputType, TRANS ("(no audio input channels found)"),
                           TRANS ("Input Channels"));

        updateSampleRateComboBox (currentDevice);
        updateBufferSizeComboBox (currentDevice);
    }
    else
    {
        inputChanLabel.reset();
        outputChanLabel.reset();
        sampleRateLabel.reset();
        bufferSizeLabel.reset();

        inputChanList.reset();
        outputChanList.reset();
        sampleRateDropDown.reset();
        bufferSizeDropDown.reset();

        if (outputDeviceDropDown != nullptr)
            outputDeviceDropDown->setSelectedId (-1, dontSendNotification);

        if (inputDeviceDropDown != nullptr)
            inputDeviceDropDown->setSelectedId (-1, dontSendNotification);
    }

    sendLookAndFeelChange();
    resized();
    setSize (getWidth(), getLowestY() + 4);
}

void AudioDeviceSettingsPanel::changeListenerCallback (ChangeBroadcaster*)
{
    updateAllControls();
}

void AudioDeviceSettingsPanel::resetDevice()
{
    setup.manager->closeAudioDevice();
    setup.manager->restartLastAudioDevice();
}

void AudioDeviceSettingsPanel::showCorrectDeviceName (ComboBox* box, bool isInput)
{
    if (box != nullptr)
    {
        auto* currentDevice = setup.manager->getCurrentAudioDevice();
        auto index = type.getIndexOfDevice (currentDevice, isInput);

        box->setSelectedId (index < 0 ? index : index + 1, dontSendNotification);

        if (testButton != nullptr && !isInput)
            testButton->setEnabled (index >= 0);
    }
}

void AudioDeviceSettingsPanel::addNamesToDeviceBox (ComboBox& combo, bool isInputs)
{
    const StringArray devs (type.getDeviceNames (isInputs));

    combo.clear (dontSendNotification);

    for (int i = 0; i < devs.size(); ++i)
        combo.addItem (devs[i], i + 1);

    combo.addItem (getNoDeviceString(), -1);
    combo.setSelectedId (-1, dontSendNotification);
}

int AudioDeviceSettingsPanel::getLowestY() const
{
    int y = 0;

    for (auto* c : getChildren())
        y = jmax (y, c->getBottom());

    return y;
}

void AudioDeviceSettingsPanel::updateControlPanelButton()
{
    auto* currentDevice = setup.manager->getCurrentAudioDevice();
    showUIButton.reset();

    if (currentDevice != nullptr && currentDevice->hasControlPanel())
    {
        showUIButton = std::make_unique<TextButton> (TRANS ("CONTROL PANEL"),
                                                     TRANS ("Opens the device's own control panel"));
        showUIButton->setLookAndFeel (&buttonLookAndFeel);
        addAndMakeVisible (showUIButton.get());
        showUIButton->onClick = [this] { showDeviceUIPanel(); };
    }

    resized();
}

void AudioDeviceSettingsPanel::updateResetButton()
{
    if (auto* currentDevice = setup.manager->getCurrentAudioDevice())
    {
        if (currentDevice->hasControlPanel())
        {
            if (resetDeviceButton == nullptr)
            {
                resetDeviceButton = std::make_unique<TextButton> (
                    TRANS ("RESET DEVICE"),
                    TRANS ("Resets the audio interface - sometimes needed after changing a "
                           "device's properties in its custom control panel"));
                resetDeviceButton->setLookAndFeel (&buttonLookAndFeel);
                addAndMakeVisible (resetDeviceButton.get());
                resetDeviceButton->onClick = [this] { resetDevice(); };
                resized();
            }

            return;
        }
    }

    resetDeviceButton.reset();
}

void AudioDeviceSettingsPanel::updateOutputsComboBox()
{
    if (setup.maxNumOutputChannels > 0 || !type.hasSeparateInputsAndOutputs())
    {
        if (outputDeviceDropDown == nullptr)
        {
            outputDeviceDropDown = std::make_unique<ComboBox>();
            outputDeviceDropDown->onChange = [this] { updateConfig (true, false, false, false); };

            addAndMakeVisible (outputDeviceDropDown.get());

            outputDeviceLabel = std::make_unique<Label> (
                String(), type.hasSeparateInputsAndOutputs() ? TRANS ("Output") : TRANS ("Device"));
            outputDeviceLabel->attachToComponent (outputDeviceDropDown.get(), true);

            if (setup.maxNumOutputChannels > 0)
            {
                testButton = std::make_unique<TextButton> (TRANS ("TEST"), TRANS ("Plays a test tone"));
                testButton->setLookAndFeel (&buttonLookAndFeel);
                addAndMakeVisible (testButton.get());
                testButton->onClick = [this] { playTestSound(); };
            }
        }

        addNamesToDeviceBox (*outputDeviceDropDown, false);
    }

    showCorrectDeviceName (outputDeviceDropDown.get(), false);
}

void AudioDeviceSettingsPanel::updateInputsComboBox()
{
    if (setup.maxNumInputChannels > 0 && type.hasSeparateInputsAndOutputs())
    {
        if (inputDeviceDropDown == nullptr)
        {
            inputDeviceDropDown = std::make_unique<ComboBox>();
            inputDeviceDropDown->onChange = [this] { updateConfig (false, true, false, false); };
            addAndMakeVisible (inputDeviceDropDown.get());

            inputDeviceLabel = std::make_unique<Label> (String(), TRANS ("Input"));
            inputDeviceLabel->attachToComponent (inputDeviceDropDown.get(), true);

            inputLevelMeter = std::make_unique<SimpleDeviceManagerInputLevelMeter> (*setup.manager);
            addAndMakeVisible (inputLevelMeter.get());
        }

        addNamesToDeviceBox (*inputDeviceDropDown, true);
    }

    showCorrectDeviceName (inputDeviceDropDown.get(), true);
}

void AudioDeviceSettingsPanel::makeOrClearDropDown (std::unique_ptr<ComboBox>& box,
                                                    std::unique_ptr<Label>& label, const String& labelText)
{
    if (box == nullptr)
    {
        box = std::make_unique<ComboBox>();
        addAndMakeVisible (box.get());

        label = std::make_unique<Label> (String(), labelText);
        label->attachToComponent (box.get(), true);
    }
    else
    {
        box->clear();
        box->onChange = nullptr;
    }
}

void AudioDeviceSettingsPanel::updateSampleRateComboBox (AudioIODevice* currentDevice)
{
    makeOrClearDropDown (sampleRateDropDown, sampleRateLabel, TRANS ("Sample rate"));

    const auto getFrequencyString = [] (int rate) { return String (rate) + " Hz"; };

    for (auto rate : currentDevice->getAvailableSampleRates())
    {
        const auto intRate = roundToInt (rate);
        sampleRateDropDown->addItem (getFrequencyString (intRate), intRate);
    }

    const auto intRate = roundToInt (currentDevice->getCurrentSampleRate());
    sampleRateDropDown->setText (getFrequencyString (intRate), dontSendNotification);

    sampleRateDropDown->onChange = [this] { updateConfig (false, false, true, false); };
}

void AudioDeviceSettingsPanel::updateBufferSizeComboBox (AudioIODevice* currentDevice)
{
    makeOrClearDropDown (bufferSizeDropDown, bufferSizeLabel, TRANS ("Audio buffer size"));

    auto currentRate = currentDevice->getCurrentSampleRate();

    if (currentRate == 0)
        currentRate = 48000.0;

    for (auto bs : currentDevice->getAvailableBufferSizes())
        bufferSizeDropDown->addItem (
            String (bs) + " samples (" + String (bs * 1000.0 / currentRate, 1) + " ms)", bs);

    bufferSizeDropDown->setSelectedId (currentDevice->getCurrentBufferSizeSamples(), dontSendNotification);
    bufferSizeDropDown->onChange = [this] { updateConfig (false, false, false, true); };
}

//== The selector =============================================================================
AudioDeviceSelectorComponent::AudioDeviceSelectorComponent (
    AudioDeviceManager& dm, int minInputChannelsToUse, int maxInputChannelsToUse, int minOutputChannelsToUse,
    int maxOutputChannelsToUse, bool showMidiInputOptions, bool showMidiOutputSelector,
    bool showChannelsAsStereoPairsToUse, bool hideAdvancedOptionsWithButtonToUse)
    : deviceManager (dm)
    , itemHeight (24)
    , minOutputChannels (minOutputChannelsToUse)
    , maxOutputChannels (maxOutputChannelsToUse)
    , minInputChannels (minInputChannelsToUse)
    , maxInputChannels (maxInputChannelsToUse)
    , showChannelsAsStereoPairs (showChannelsAsStereoPairsToUse)
    , hideAdvancedOptionsWithButton (hideAdvancedOptionsWithButtonToUse)
{
    jassert (minOutputChannels >= 0 && minOutputChannels <= maxOutputChannels);
    jassert (minInputChannels >= 0 && minInputChannels <= maxInputChannels);

    const OwnedArray<AudioIODeviceType>& types = deviceManager.getAvailableDeviceTypes();

    if (types.size() > 1)
    {
        deviceTypeDropDown = std::make_unique<ComboBox>();

        for (int i = 0; i < types.size(); ++i)
            deviceTypeDropDown->addItem (types.getUnchecked (i)->getTypeName(), i + 1);

        addAndMakeVisible (deviceTypeDropDown.get());
        deviceTypeDropDown->onChange = [this] { updateDeviceType(); };

        deviceTypeDropDownLabel = std::make_unique<Label> (String(), TRANS ("Audio device type"));
        deviceTypeDropDownLabel->setJustificationType (Justification::centredRight);
        deviceTypeDropDownLabel->attachToComponent (deviceTypeDropDown.get(), true);
    }

    if (showMidiInputOptions)
    {
        midiInputsList = std::make_unique<MidiInputSelectorComponentListBox> (
            deviceManager, "(" + TRANS ("No MIDI inputs available") + ")");
        addAndMakeVisible (midiInputsList.get());

        midiInputsLabel = std::make_unique<Label> (String(), TRANS ("MIDI inputs"));
        midiInputsLabel->setJustificationType (Justification::topRight);
        midiInputsLabel->attachToComponent (midiInputsList.get(), true);

        if (BluetoothMidiDevicePairingDialogue::isAvailable())
        {
            bluetoothButton = std::make_unique<TextButton> (TRANS ("Bluetooth MIDI"),
                                                            TRANS ("Scan for bluetooth MIDI devices"));
            addAndMakeVisible (bluetoothButton.get());
            bluetoothButton->onClick = [this] { handleBluetoothButton(); };
        }
    }

    if (showMidiOutputSelector)
    {
        midiOutputSelector = std::make_unique<ComboBox>();
        addAndMakeVisible (midiOutputSelector.get());
        midiOutputSelector->onChange = [this] { updateMidiOutput(); };

        midiOutputLabel = std::make_unique<Label> ("lm", TRANS ("MIDI Output"));
        midiOutputLabel->attachToComponent (midiOutputSelector.get(), true);
    }

    deviceManager.addChangeListener (this);
    updateAllControls();
    startTimer (1000);
}

AudioDeviceSelectorComponent::~AudioDeviceSelectorComponent()
{
    stopTimer();
    deviceManager.removeChangeListener (this);
}

void AudioDeviceSelectorComponent::setItemHeight (int newItemHeight)
{
    itemHeight = newItemHeight;
    resized();
}

void AudioDeviceSelectorComponent::resized()
{
    Rectangle<int> r (proportionOfWidth (0.35f), 15, proportionOfWidth (0.6f), 3000);
    auto space = itemHeight / 4;

    if (deviceTypeDropDown != nullptr)
    {
        deviceTypeDropDown->setBounds (r.removeFromTop (itemHeight));
        r.removeFromTop (space * 3);
    }

    if (audioDeviceSettingsComp != nullptr)
    {
        audioDeviceSettingsComp->resized();
        audioDeviceSettingsComp->setBounds (
            r.removeFromTop (audioDeviceSettingsComp->getHeight()).withX (0).withWidth (getWidth()));
        r.removeFromTop (space);
    }

    if (midiInputsList != nullptr)
    {
        midiInputsList->setRowHeight (jmin (22, itemHeight));
        midiInputsList->setBounds (r.removeFromTop (midiInputsList->getBestHeight (
            jmin (itemHeight * 8, getHeight() - r.getY() - space - itemHeight))));
        r.removeFromTop (space);
    }

    if (bluetoothButton != nullptr)
    {
        bluetoothButton->setBounds (r.removeFromTop (24));
        r.removeFromTop (space);
    }

    if (midiOutputSelector != nullptr)
        midiOutputSelector->setBounds (r.removeFromTop (itemHeight));

    r.removeFromTop (itemHeight);
    setSize (getWidth(), r.getY());
}

void AudioDeviceSelectorComponent::timerCallback()
{
    // Devices come and go without telling the device manager: look again once a second.
    updateAllControls();
}

void AudioDeviceSelectorComponent::updateDeviceType()
{
    if (auto* type = deviceManager.getAvailableDeviceTypes()[deviceTypeDropDown->getSelectedId() - 1])
    {
        audioDeviceSettingsComp.reset();
        deviceManager.setCurrentAudioDeviceType (type->getTypeName(), true);
        updateAllControls(); // in case the type has not actually changed
    }
}

void AudioDeviceSelectorComponent::updateMidiOutput()
{
    auto selectedId = midiOutputSelector->getSelectedId();

    if (selectedId == -1)
        deviceManager.setDefaultMidiOutputDevice ({});
    else
        deviceManager.setDefaultMidiOutputDevice (currentMidiOutputs[selectedId - 1].identifier);
}

void AudioDeviceSelectorComponent::changeListenerCallback (ChangeBroadcaster*)
{
    updateAllControls();
}

void AudioDeviceSelectorComponent::updateAllControls()
{
    if (deviceTypeDropDown != nullptr)
        deviceTypeDropDown->setText (deviceManager.getCurrentAudioDeviceType(), dontSendNotification);

    if (audioDeviceSettingsComp == nullptr
        || audioDeviceSettingsCompType != deviceManager.getCurrentAudioDeviceType())
    {
        audioDeviceSettingsCompType = deviceManager.getCurrentAudioDeviceType();
        audioDeviceSettingsComp.reset();

        if (auto* type = deviceManager.getAvailableDeviceTypes()
                             [deviceTypeDropDown == nullptr ? 0 : deviceTypeDropDown->getSelectedId() - 1])
        {
            AudioDeviceSetupDetails details;
            details.manager = &deviceManager;
            details.minNumInputChannels = minInputChannels;
            details.maxNumInputChannels = maxInputChannels;
            details.minNumOutputChannels = minOutputChannels;
            details.maxNumOutputChannels = maxOutputChannels;
            details.useStereoPairs = showChannelsAsStereoPairs;

            auto* sp = new AudioDeviceSettingsPanel (*type, details, hideAdvancedOptionsWithButton);
            audioDeviceSettingsComp.reset (sp);
            addAndMakeVisible (sp);
            sp->updateAllControls();
        }
    }

    if (midiInputsList != nullptr)
    {
        midiInputsList->updateDevices();
        midiInputsList->updateContent();
        midiInputsList->repaint();
    }

    if (midiOutputSelector != nullptr)
    {
        midiOutputSelector->clear();

        currentMidiOutputs = MidiOutput::getAvailableDevices();

        midiOutputSelector->addItem (getNoDeviceString(), -1);
        midiOutputSelector->addSeparator();

        auto defaultOutputIdentifier = deviceManager.getDefaultMidiOutputIdentifier();
        int i = 0;

        for (auto& out : currentMidiOutputs)
        {
            midiOutputSelector->addItem (out.name, i + 1);

            if (defaultOutputIdentifier.isNotEmpty() && out.identifier == defaultOutputIdentifier)
                midiOutputSelector->setSelectedId (i + 1);

            ++i;
        }
    }

    resized();
}

void AudioDeviceSelectorComponent::handleBluetoothButton()
{
    if (RuntimePermissions::isGranted (RuntimePermissions::bluetoothMidi))
    {
        BluetoothMidiDevicePairingDialogue::open();
    }
    else
    {
        RuntimePermissions::request (
            RuntimePermissions::bluetoothMidi,
            [] (auto)
            {
                if (RuntimePermissions::isGranted (RuntimePermissions::bluetoothMidi))
                    BluetoothMidiDevicePairingDialogue::open();
            });
    }
}

ListBox* AudioDeviceSelectorComponent::getMidiInputSelectorListBox() const noexcept
{
    return midiInputsList.get();
}
} // namespace Torvel
