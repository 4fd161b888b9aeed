// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/controls/KnobSet.h"
#include "gui/controls/Toggle.h"
#include "gui/lookandfeel/LookAndFeel.h"
#include "tools/desktop/StandaloneEditor.h"

#include <map>

/** The bars' toggles with their knob pop-ups, as the editor shows them: an editor-sized sheet
    with a top bar holding GATE and a bottom bar holding FILTER and LIMITER, every bar scaled by
    the editor scale. openPopup() opens one toggle's call-out box (GATE hangs below the top bar,
    FILTER above the bottom bar) over the sheet. */
class PopupGallery : public desktop::StandaloneEditor
{
public:
    enum Popup
    {
        gatePopup,
        filterPopup
    };

    explicit PopupGallery (float editorScale);
    ~PopupGallery() override;

    void openPopup (Popup popup);
    static juce::String getPopupName (Popup popup);

    void paint (juce::Graphics&) override;

    static constexpr int designWidth = 650;
    static constexpr int designHeight = 260;
    static constexpr int barHeight = 30;

private:
    struct Bar : juce::Component
    {
        void paint (juce::Graphics& g) override;
    };

    Torvel::Control::ParameterAccess access();

    std::map<juce::String, float> values;
    Torvel::LookAndFeel lookAndFeel;
    Torvel::Control::KnobSet gateKnobs, filterKnobs;
    Bar topBar, bottomBar;
    Torvel::Control::Toggle gate{ &gateKnobs }, filter{ &filterKnobs }, limiter;
};
