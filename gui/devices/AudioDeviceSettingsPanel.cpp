// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/devices/AudioDeviceSettingsPanel.h"

#include "gui/devices/AudioChannelList.h"
#include "gui/devices/AudioDeviceChooser.h"
#include "gui/devices/AudioDeviceSelectorComponent.h"
#include "gui/devices/BufferSizeChooser.h"
#include "gui/devices/SampleRateChooser.h"
#include "gui/devices/SimpleDeviceManagerInputLevelMeter.h"

namespace Torvel
{
namespace
{
    constexpr int maxChannelListHeight = 100;
    constexpr int maxChannelRowHeight = 22;
} // namespace

// Only the optional advanced toggle is built here. Scanning the type first gives the device
// choosers something to list, and the change listener keeps the panel refilled from then on.
AudioDeviceSettingsPanel::AudioDeviceSettingsPanel (juce::AudioIODeviceType& type,
                                                    const AudioDeviceSetupDetails& setupDetails,
                                                    bool hideAdvancedOptionsWithButton)
    : deviceType (type)
    , details (setupDetails)
    , manager (*setupDetails.manager)
{
    // The rest is made on the first updateAllControls(), once the panel sits in its selector.
    if (hideAdvancedOptionsWithButton)
    {
        advancedToggle = std::make_unique<juce::TextButton> (TRANS ("Show advanced settings..."));
        addAndMakeVisible (*advancedToggle);
        // The button flips its own toggle state before onClick runs, so toggleAdvancedSettings
        // reads the new state.
        advancedToggle->setClickingTogglesState (true);
        advancedToggle->onClick = [this] { toggleAdvancedSettings(); };
    }

    deviceType.scanForDevices();
    manager.addChangeListener (this);
}

AudioDeviceSettingsPanel::~AudioDeviceSettingsPanel()
{
    // Stops the manager from calling into a panel that is being destroyed.
    manager.removeChangeListener (this);

    // buttonLook is declared after the buttons, so it is destroyed before them; each TextButton
    // child is unhooked from it here first.
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            button->setLookAndFeel (nullptr);
}

void AudioDeviceSettingsPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateAllControls();
}

//== Filling the controls =====================================================================
void AudioDeviceSettingsPanel::updateAllControls()
{
    // The device rows come first because showOpenDevices needs the choosers they create. The
    // channel and advanced rows depend on an open device, and without one they are removed.
    refreshOutputRow();
    refreshInputRow();
    showOpenDevices();
    refreshControlPanelButton();
    refreshResetButton();

    if (auto* device = manager.getCurrentAudioDevice())
    {
        refreshChannelLists (*device);
        refreshAdvancedRows (*device);
    }
    else
    {
        dropDeviceRows();
    }

    // Newly made children pick up the panel's look and feel here. The height is then taken from
    // the lowest child plus a 4-pixel margin.
    sendLookAndFeelChange();
    resized();
    setSize (getWidth(), bottomOfChildren() + 4);
}

std::unique_ptr<juce::TextButton> AudioDeviceSettingsPanel::makePanelButton (const juce::String& text,
                                                                             const juce::String& tooltip,
                                                                             std::function<void()> onClick)
{
    auto button = std::make_unique<juce::TextButton> (text, tooltip);
    // The button borrows buttonLook, which the destructor takes back from it.
    button->setLookAndFeel (&buttonLook);
    addAndMakeVisible (*button);
    button->onClick = std::move (onClick);
    return button;
}

void AudioDeviceSettingsPanel::refreshOutputRow()
{
    const bool separate = deviceType.hasSeparateInputsAndOutputs();
    // A type with separate inputs and outputs gets no output row when the application uses no
    // output channels. A two-way type always gets its device row, even with no outputs.
    if (separate && details.maxNumOutputChannels <= 0)
        return;

    if (outputChooser == nullptr)
    {
        // A type whose devices work both ways has one list, which stands for the device itself.
        outputChooser = std::make_unique<AudioDeviceChooser> (deviceType, false,
                                                              separate ? TRANS ("Output") : TRANS ("Device"));
        outputChooser->onChange = [this] { updateConfig (true, false, false, false); };
        addAndMakeVisible (*outputChooser);

        // The test button is made once, together with the chooser, and only when outputs can be
        // used.
        if (details.maxNumOutputChannels > 0)
            testButton =
                makePanelButton (TRANS ("TEST"), TRANS ("Plays a test tone"), [this] { playTestSound(); });
    }

    // The devices are listed again on every refresh, so devices that were plugged in or removed
    // show up.
    outputChooser->listDevices();
}

void AudioDeviceSettingsPanel::refreshInputRow()
{
    // Only types with separate inputs get an input row; for a two-way type the single device row
    // covers input as well.
    if (details.maxNumInputChannels <= 0 || !deviceType.hasSeparateInputsAndOutputs())
        return;

    if (inputChooser == nullptr)
    {
        inputChooser = std::make_unique<AudioDeviceChooser> (deviceType, true, TRANS ("Input"));
        inputChooser->onChange = [this] { updateConfig (false, true, false, false); };
        addAndMakeVisible (*inputChooser);

        // The meter is made together with the input chooser and is never removed apart from it.
        levelMeter = std::make_unique<SimpleDeviceManagerInputLevelMeter> (manager);
        addAndMakeVisible (*levelMeter);
    }

    inputChooser->listDevices();
}

void AudioDeviceSettingsPanel::showOpenDevices()
{
    auto* openDevice = manager.getCurrentAudioDevice();

    if (inputChooser != nullptr)
        inputChooser->showOpenDevice (openDevice);

    if (outputChooser != nullptr)
    {
        // Nothing to play a tone through unless an output device is open.
        const bool outputOpen = outputChooser->showOpenDevice (openDevice);
        if (testButton != nullptr)
            testButton->setEnabled (outputOpen);
    }
}

void AudioDeviceSettingsPanel::refreshControlPanelButton()
{
    // Made afresh for each device, since the device behind it may have changed.
    controlPanelButton.reset();

    auto* device = manager.getCurrentAudioDevice();
    // A device without a control panel leaves the button absent, and resized then lays out the
    // rows without it.
    if (device != nullptr && device->hasControlPanel())
        controlPanelButton =
            makePanelButton (TRANS ("CONTROL PANEL"), TRANS ("Opens the device's own control panel"),
                             [this] { showDeviceUIPanel(); });

    resized();
}

void AudioDeviceSettingsPanel::refreshResetButton()
{
    auto* device = manager.getCurrentAudioDevice();
    // Unlike the control-panel button, an existing reset button is kept for as long as the open
    // device still has a control panel.
    if (device == nullptr || !device->hasControlPanel())
    {
        resetButton.reset();
        return;
    }

    if (resetButton != nullptr)
        return;

    resetButton = makePanelButton (TRANS ("RESET DEVICE"),
                                   TRANS ("Resets the audio interface - sometimes needed after changing a "
                                          "device's properties in its custom control panel"),
                                   [this] { resetDevice(); });
    resized();
}

void AudioDeviceSettingsPanel::refreshChannelLists (juce::AudioIODevice& device)
{
    using Direction = AudioChannelList::Direction;

    const auto refreshList = [this] (std::unique_ptr<AudioChannelList>& list, Direction direction, int fewest,
                                     int most, int present)
    {
        // Worth a list only while the device has channels beyond those that must stay on.
        if (most <= 0 || fewest >= present)
        {
            // For example, with two output channels required and a device offering two, there is
            // nothing to choose and the list goes; with eight present, it stays.
            list.reset();
            return;
        }

        if (list == nullptr)
        {
            list = std::make_unique<AudioChannelList> (details, direction);
            addAndMakeVisible (*list);
        }
        // An existing list is refreshed in place rather than rebuilt.
        list->refresh();
    };

    // The count of present channels comes from the device's channel names.
    refreshList (outputChannels, Direction::output, details.minNumOutputChannels,
                 details.maxNumOutputChannels, device.getOutputChannelNames().size());
    refreshList (inputChannels, Direction::input, details.minNumInputChannels, details.maxNumInputChannels,
                 device.getInputChannelNames().size());
}

void AudioDeviceSettingsPanel::refreshAdvancedRows (juce::AudioIODevice& device)
{
    if (rateChooser == nullptr)
    {
        rateChooser = std::make_unique<SampleRateChooser>();
        addAndMakeVisible (*rateChooser);
        rateChooser->onChange = [this] { updateConfig (false, false, true, false); };
    }
    // The chooser is created once, and its rates are listed again for whatever device is open now.
    rateChooser->listRatesOf (device);

    if (bufferChooser == nullptr)
    {
        bufferChooser = std::make_unique<BufferSizeChooser>();
        addAndMakeVisible (*bufferChooser);
        bufferChooser->onChange = [this] { updateConfig (false, false, false, true); };
    }
    // The sizes are listed again at the device's current rate, so the millisecond figures follow
    // rate changes.
    bufferChooser->listSizesOf (device);
}

void AudioDeviceSettingsPanel::dropDeviceRows()
{
    inputChannels.reset();
    outputChannels.reset();
    rateChooser.reset();
    bufferChooser.reset();

    // The selection is cleared without notification, so onChange, and through it updateConfig,
    // does not run.
    for (auto* chooser : { outputChooser.get(), inputChooser.get() })
        if (chooser != nullptr)
            chooser->setSelectedId (-1, juce::dontSendNotification);
}

int AudioDeviceSettingsPanel::bottomOfChildren() const
{
    int bottom = 0;
    for (auto* child : getChildren())
        bottom = juce::jmax (bottom, child->getBottom());
    return bottom;
}

//== Acting on the controls ===================================================================
void AudioDeviceSettingsPanel::updateConfig (bool outputDeviceChanged, bool inputDeviceChanged,
                                             bool sampleRateChanged, bool bufferSizeChanged)
{
    // The current setup is the starting point, so only the fields changed below differ.
    auto setup = manager.getAudioDeviceSetup();

    // Both device names are read back from their choosers, whichever one changed.
    if (outputDeviceChanged || inputDeviceChanged)
    {
        if (outputChooser != nullptr)
            setup.outputDeviceName = outputChooser->getChosenDeviceName();
        if (inputChooser != nullptr)
            setup.inputDeviceName = inputChooser->getChosenDeviceName();
        // A two-way type has only the output chooser, so its device is used for input as well.
        if (!deviceType.hasSeparateInputsAndOutputs())
            setup.inputDeviceName = setup.outputDeviceName;

        // The device just chosen starts on its own default channels.
        if (inputDeviceChanged)
            setup.useDefaultInputChannels = true;
        else
            setup.useDefaultOutputChannels = true;

        // The true passes this setup as the chosen device. The open device and the control-panel
        // button are shown before any error box goes up.
        const auto error = manager.setAudioDeviceSetup (setup, true);
        showOpenDevices();
        refreshControlPanelButton();
        resized();
        reportIfFailed (error);
        return;
    }

    if (sampleRateChanged)
    {
        // Id 0 means no item is selected, and nothing is applied then; otherwise the item's id is
        // stored as the sample rate.
        if (rateChooser->getSelectedId() <= 0)
            return;
        setup.sampleRate = rateChooser->getSelectedId();
    }
    else if (bufferSizeChanged)
    {
        // Buffer item ids are sizes in samples, so id 512 sets a 512-sample buffer.
        if (bufferChooser->getSelectedId() <= 0)
            return;
        setup.bufferSize = bufferChooser->getSelectedId();
    }
    else
    {
        // With no flag set there is nothing to apply.
        return;
    }

    reportIfFailed (manager.setAudioDeviceSetup (setup, true));
}

void AudioDeviceSettingsPanel::reportIfFailed (const juce::String& error)
{
    // The manager returns an empty string when the device opened.
    if (error.isEmpty())
        return;

    // The asynchronous box leaves the caller free to return at once.
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                            TRANS ("Error when trying to open audio device!"), error);
}

bool AudioDeviceSettingsPanel::showDeviceControlPanel()
{
    auto* device = manager.getCurrentAudioDevice();
    if (device == nullptr)
        return false;

    // An empty modal window keeps the application from taking input while the device's own
    // panel is up.
    juce::Component inputBlocker;
    // addToDesktop (0) puts the blocker on the desktop as its own window with no style flags, and
    // enterModalState makes it the modal component.
    inputBlocker.setOpaque (true);
    inputBlocker.addToDesktop (0);
    inputBlocker.enterModalState();

    return device->showControlPanel();
}

void AudioDeviceSettingsPanel::showDeviceUIPanel()
{
    if (!showDeviceControlPanel())
        return;

    // Changes made in the device's own panel take effect only after the device is reopened. The
    // settings window is then brought to the front with focus.
    resetDevice();
    getTopLevelComponent()->toFront (true);
}

void AudioDeviceSettingsPanel::resetDevice()
{
    // Closing and then restarting reopens the device with the setup it last had.
    manager.closeAudioDevice();
    manager.restartLastAudioDevice();
}

void AudioDeviceSettingsPanel::playTestSound()
{
    manager.playTestSound();
}

void AudioDeviceSettingsPanel::toggleAdvancedSettings()
{
    // The toggle state is already the new one, so the text names the next action.
    const juce::String verb = advancedToggle->getToggleState() ? "Hide " : "Show ";
    advancedToggle->setButtonText (verb + "advanced settings...");
    // resized then shows or hides the advanced rows to match.
    resized();
}

//== Layout ===================================================================================
void AudioDeviceSettingsPanel::resized()
{
    // The row height comes from the selector around the panel; without one there is none.
    auto* selector = findParentComponentOfClass<AudioDeviceSelectorComponent>();
    if (selector == nullptr)
        return;

    const int rowHeight = selector->getItemHeight();
    // With the default item height of 24, the gap is 6.
    const int gap = rowHeight / 4;
    // The column runs from 35% to 95% of the width, leaving the left margin for captions. 3000 is
    // room for every row, since only its top edge is read at the end. For a width of 400, the
    // column starts at x 140 and is 240 wide.
    juce::Rectangle<int> column (proportionOfWidth (0.35f), 0, proportionOfWidth (0.6f), 3000);
    const auto skip = [&column] (int height) { column.removeFromTop (height); };

    const auto placeChannelList = [&] (AudioChannelList* list)
    {
        if (list == nullptr)
            return;
        // Rows are capped at 22 pixels and the list at 100, however large the item height.
        list->setRowHeight (juce::jmin (maxChannelRowHeight, rowHeight));
        list->setBounds (column.removeFromTop (list->getBestHeight (maxChannelListHeight)));
        // The caption sits in the margin, centred on the list however tall it is.
        list->getCaption().setBounds (0, list->getBounds().getCentreY() - rowHeight / 2, column.getX(),
                                      rowHeight);
        skip (gap);
    };

    if (inputChooser != nullptr)
    {
        auto row = column.removeFromTop (rowHeight);
        // The test button is fitted to its text further down: the meter takes its width as it
        // was after the previous layout.
        const int meterWidth = testButton != nullptr ? testButton->getWidth() : row.getWidth() / 6;
        // With no test button, the meter takes a sixth of the row, for example 40 of 240.
        levelMeter->setBounds (row.removeFromRight (meterWidth));
        row.removeFromRight (gap);
        inputChooser->setBounds (row);
        skip (gap);
    }
    placeChannelList (inputChannels.get());
    // Double gaps separate the input, output and advanced groups.
    skip (2 * gap);

    if (outputChooser != nullptr)
    {
        auto row = column.removeFromTop (rowHeight);
        if (testButton != nullptr)
        {
            // The button is fitted to its text at the row's height before the chooser takes what
            // is left.
            testButton->changeWidthToFitText (rowHeight);
            testButton->setBounds (row.removeFromRight (testButton->getWidth()));
            row.removeFromRight (gap);
        }
        outputChooser->setBounds (row);
        skip (gap);
    }
    placeChannelList (outputChannels.get());
    skip (2 * gap);

    // The toggle appears only while a device is open, since both advanced choosers exist only
    // then.
    if (advancedToggle != nullptr && rateChooser != nullptr && bufferChooser != nullptr)
    {
        advancedToggle->setBounds (column.removeFromTop (rowHeight));
        skip (gap);
        // The width is fitted after placement, so the toggle keeps the row's height and left edge.
        advancedToggle->changeWidthToFitText();
    }

    // Without a toggle, the advanced rows are always shown.
    const bool advancedShown = advancedToggle == nullptr || advancedToggle->getToggleState();
    const std::initializer_list<juce::ComboBox*> advancedRows{ rateChooser.get(), bufferChooser.get() };
    for (auto* chooser : advancedRows)
    {
        if (chooser == nullptr)
            continue;
        chooser->setVisible (advancedShown);
        // Hidden rows take no space, so everything below moves up.
        if (advancedShown)
        {
            chooser->setBounds (column.removeFromTop (rowHeight));
            skip (gap);
        }
    }

    skip (gap);
    if (controlPanelButton != nullptr || resetButton != nullptr)
    {
        auto row = column.removeFromTop (rowHeight);
        for (auto* button : { controlPanelButton.get(), resetButton.get() })
        {
            if (button == nullptr)
                continue;
            // The button row keeps its height even when its buttons are hidden.
            button->setVisible (advancedShown);
            button->changeWidthToFitText (rowHeight);
            button->setBounds (row.removeFromLeft (button->getWidth()));
            row.removeFromLeft (gap);
        }
        skip (gap);
    }

    // The panel's height is the height its rows used.
    setSize (getWidth(), column.getY());
}
} // namespace Torvel
