// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/TopPanel.h"

#include "gui/common/EditorConstants.h"
#include "gui/controls/KnobTexts.h"
#include "gui/editor/DrivemodellerCellaroAudioProcessorEditor.h"
#include "gui/editor/EditorParameters.h"
#include "gui/editor/MessageBoxes.h"
#include "plugin/ChoiceLists.h"
#include "plugin/ParameterIndex.h"

namespace Torvel::Drivemodeller::Panel
{
namespace
{
    // Entry counts of the two choice lists, passed to choiceIndex with their parameters when
    // refreshFromProcessor selects the menu rows.
    constexpr int numInputChannels = (int) std::size (choices::inputChannel);
    constexpr int numOversampling = (int) std::size (choices::oversampling);
    // How long, in milliseconds, the input knob's value popup stays up when shown on hover; it is
    // the last argument of setPopupDisplayEnabled.
    constexpr int inputKnobHoverMs = 2000;
} // namespace

// Members are built in the header's declaration order, not the order written here. parameterAccess
// comes before gateKnobs, which is built from it, and gateKnobs comes before gateToggle, which
// keeps its address. Both lambdas capture the processor by reference and look the parameter up by
// name on every call, so the processor must outlive this panel.
Top::Top (EditorInterface& p, DrivemodellerCellaroAudioProcessorEditor& e)
    : processor (p)
    , editor (e)
    , parameterAccess{ [&p] (const juce::String& name)
                       { return p.getParameterValue (p.findParameter (name)); },
                       [&p] (const juce::String& name, float v)
                       { EditorParameters::assign (p, p.findParameter (name), v); } }
    , gateKnobs (Torvel::Control::createGateKnobs (parameterAccess))
    , inputMenu (p)
    , mainMenu (p, e)
    , presetList (p, e.getPresetLibrary())
    , gateToggle (&gateKnobs)
    , oversamplingMenu (p)
{
    using namespace EditorParameters;
    setComponentID (shared::editor::topPanelName);

    addAndMakeVisible (inputMenu);

    // Alt plus double-click returns the knob to 0.5.
    inputKnob.setDoubleClickReturnValue (true, 0.5, juce::ModifierKeys::altModifier);
    // The value is set before onValueChange is installed and without notification, so opening the
    // editor writes nothing back to the parameter.
    inputKnob.setValue (value (processor, HostIndex::inputVolume), juce::dontSendNotification);
    inputKnob.setPopupDisplayEnabled (true, true, nullptr, inputKnobHoverMs);
    inputKnob.textFromValueFunction = [] (double v) { return Torvel::Control::levelToText (v); };
    inputKnob.onValueChange = [this]
    { assign (processor, HostIndex::inputVolume, (float) inputKnob.getValue()); };
    addAndMakeVisible (inputKnob);

    addAndMakeVisible (inputMeter);
    addAndMakeVisible (mainMenu);
    presetList.onMessage = [this] (const juce::String& title, const juce::String& message)
    { Torvel::Dialogs::showMessageBox (title, message, &editor, {}); };
    presetList.onNewerPreset = [] (const juce::String& fileName)
    { Torvel::Dialogs::showNewerPresetMessage (fileName); };
    presetList.onPresetLoaded = [this] { editor.presetLoaded(); };
    addAndMakeVisible (presetList);

    // This runs before the onClick handlers below are assigned, so marking the active channel here
    // does not call selectChannel.
    page.getChannelButton (processor.getActiveChannel()).setToggleState (true, juce::sendNotification);
    page.getCopyButton().onClick = [this] { copyCurrentChannel(); };
    page.getChannelButton (0).onClick = [this] { selectChannel (0, true); };
    page.getChannelButton (1).onClick = [this] { selectChannel (1, true); };
    // The copy button is on whenever a channel other than 0 is active. selectChannel and
    // refreshFromProcessor keep the same rule, while copyCurrentChannel reads the channel buttons
    // rather than this state.
    page.getCopyButton().setToggleState (processor.getActiveChannel() != 0, juce::dontSendNotification);
    addAndMakeVisible (page);

    auto& gate = gateToggle.getButton();
    gate.setButtonText (shared::editor::gateCaption);
    gate.setToggleState (isOn (processor, HostIndex::gateOn), juce::dontSendNotification);
    // The new toggle state goes to the gate parameter first, and then the toggle updates its
    // knob-set button to match. The call after this handler does the same for the state loaded
    // above.
    gate.onClick = [this]
    {
        assignBool (processor, HostIndex::gateOn, gateToggle.getButton().getToggleState());
        gateToggle.updateKnobsButton();
    };
    gateToggle.updateKnobsButton();
    addAndMakeVisible (gateToggle);

    // Because a click toggles the state, onClick sees the state after the click and writes that to
    // the bypass parameter.
    bypassButton.setClickingTogglesState (true);
    bypassButton.setToggleState (isOn (processor, HostIndex::onBypass), juce::dontSendNotification);
    bypassButton.onClick = [this]
    { assignBool (processor, HostIndex::onBypass, bypassButton.getToggleState()); };
    addAndMakeVisible (bypassButton);

    addAndMakeVisible (oversamplingMenu);
    presetList.showPreset (processor.getPresetPath());
}

Top::~Top() = default;

// Static, so other panels can call it. The rectangles go into a RectangleList, which keeps them
// non-overlapping, so each pixel is filled once.
void Top::paintBar (juce::Graphics& g)
{
    juce::RectangleList<int> area;
    for (const auto& r : shared::editor::topBarRects)
        area.add (r.rectangle());
    g.setColour (shared::editor::panelBlack);
    for (const auto& r : area)
        g.fillRect (r);
}

void Top::paint (juce::Graphics& g)
{
    paintBar (g);
}

void Top::resized()
{
    auto area = getLocalBounds();
    // take cuts a strip off the left and clamps it to the width that is left, so a narrow panel
    // gives the last controls zero width. The strips and gaps sum to 648 units (64 + 30 + 10 + 58
    // + 5 + 30 + 256 + 5 + 67 + 5 + 58 + 30 + 30).
    auto take = [&area] (int width) { return area.removeFromLeft (juce::jmin (width, area.getWidth())); };
    inputMenu.setBounds (take (64));
    inputKnob.setBounds (take (30));
    // Takes whose result is not assigned leave gaps between controls.
    take (5 + 5);
    inputMeter.setBounds (take (58));
    take (5);
    // reduced(4) trims every side, so in a bar 30 units tall the button is 22 x 22.
    mainMenu.setBounds (take (30).reduced (4));
    presetList.setBounds (take (256));
    take (5);
    page.setBounds (take (67));
    take (5);
    gateToggle.setBounds (take (58));
    oversamplingMenu.setBounds (take (30));
    bypassButton.setBounds (take (30).reduced (4));
}

// Every control is set with dontSendNotification, so updating from the processor never fires the
// handlers that write parameters back.
void Top::refreshFromProcessor()
{
    using namespace EditorParameters;
    inputMenu.setSelectedItemIndex (choiceIndex (processor, HostIndex::inputChannel, numInputChannels),
                                    juce::dontSendNotification);
    inputKnob.setValue (value (processor, HostIndex::inputVolume), juce::dontSendNotification);
    bypassButton.setToggleState (isOn (processor, HostIndex::onBypass), juce::dontSendNotification);
    oversamplingMenu.setSelectedItemIndex (choiceIndex (processor, HostIndex::oversampling, numOversampling),
                                           juce::dontSendNotification);

    // The gate knobs reread their values through the same parameterAccess they were built with.
    // The toggle and its knob-set button then follow, in the constructor's order.
    gateKnobs.refresh (parameterAccess);
    gateToggle.getButton().setToggleState (isOn (processor, HostIndex::gateOn), juce::dontSendNotification);
    gateToggle.updateKnobsButton();

    auto& flags = processor.getChangeFlags();
    // The preset name and copy button are reloaded only when take reports this flag; the modified
    // mark likewise waits on its own flag.
    if (ChangeFlags::take (flags.refreshProgramDisplay))
    {
        presetList.showPreset (processor.getPresetPath());
        page.getCopyButton().setToggleState (processor.getActiveChannel() != 0, juce::dontSendNotification);
    }
    if (ChangeFlags::take (flags.recheckPresetMark))
        presetList.updateModifiedMark();
}

void Top::selectChannel (int channel, bool apply)
{
    // Any nonzero channel becomes 1, so only 0 and 1 reach the processor and the copy button.
    channel = channel != 0 ? 1 : 0;
    // With apply false the processor keeps its channel, and only the preset name and copy button
    // are redrawn.
    if (apply)
    {
        processor.selectChannel (channel);
        editor.refreshCabinetSection();
    }
    presetList.showPreset (processor.getPresetPath());
    page.getCopyButton().setToggleState (channel != 0, juce::dontSendNotification);
}

void Top::copyCurrentChannel()
{
    // The direction follows whichever channel button is on: 0 copies into 1 and 1 copies into 0.
    // With neither on, nothing is copied.
    if (page.getChannelButton (0).getToggleState())
        processor.copyChannelValues (0, 1);
    else if (page.getChannelButton (1).getToggleState())
        processor.copyChannelValues (1, 0);
}
} // namespace Torvel::Drivemodeller::Panel
