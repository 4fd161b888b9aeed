// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/controls/Knob.h"
#include "gui/controls/KnobSet.h"
#include "gui/controls/Meter.h"
#include "gui/controls/Toggle.h"
#include "gui/editor/Page.h"
#include "gui/editor/TopBarMenus.h"
#include "gui/icons/IconButtons.h"
#include "gui/presets/PresetList.h"
#include "plugin/EditorInterface.h"

class DrivemodellerCellaroAudioProcessorEditor;

namespace Torvel::Drivemodeller::Panel
{
/** The strip across the top of the editor (650 x 30 design units, scaled by the editor): input
    menu, input knob and meter, main menu, preset box, A/B page, GATE, oversampling, bypass. */
class Top : public juce::Component
{
public:
    Top (EditorInterface& processor, DrivemodellerCellaroAudioProcessorEditor& editor);
    ~Top() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Sets every control from the processor without notification (the editor's timer, when
        the processor asks for a refresh). */
    void refreshFromProcessor();
    /** Makes a channel of the current program active (apply) and shows its preset. */
    void selectChannel (int channel, bool apply);
    /** The copy button: A into B while A is on, B into A while B is on. */
    void copyCurrentChannel();

    Menu::Input& getInputMenu() noexcept { return inputMenu; }
    Torvel::Knob& getInputKnob() noexcept { return inputKnob; }
    Torvel::Meter& getMeter() noexcept { return inputMeter; }
    Menu::Preset& getMainMenu() noexcept { return mainMenu; }
    Torvel::List::Preset& getPresetBox() noexcept { return presetList; }
    Torvel::Page& getPage() noexcept { return page; }
    Torvel::Control::Toggle& getGateToggle() noexcept { return gateToggle; }
    Torvel::Control::KnobSet& getGateKnobs() noexcept { return gateKnobs; }
    juce::Button& getBypassButton() noexcept { return bypassButton; }
    Menu::Oversampling& getOversamplingMenu() noexcept { return oversamplingMenu; }

    /** Fills the bar and the preset box's area in black (shared with the bottom bar). */
    static void paintBar (juce::Graphics&);

private:
    EditorInterface& processor;
    DrivemodellerCellaroAudioProcessorEditor& editor;
    Torvel::Control::ParameterAccess parameterAccess;
    Torvel::Control::KnobSet gateKnobs; // made before the toggle that opens them
    Menu::Input inputMenu;
    Torvel::Knob inputKnob;
    Torvel::Meter inputMeter;
    Menu::Preset mainMenu;
    Torvel::List::Preset presetList;
    Torvel::Page page;
    Torvel::Control::Toggle gateToggle;
    Torvel::Button::BypassOrange bypassButton;
    Menu::Oversampling oversamplingMenu;
};
} // namespace Torvel::Drivemodeller::Panel
