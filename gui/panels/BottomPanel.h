// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/controls/Knob.h"
#include "gui/controls/KnobSet.h"
#include "gui/controls/Toggle.h"
#include "gui/icons/IconButtons.h"
#include "gui/lookandfeel/LookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class EditorInterface;

namespace Torvel::Panel
{
/** The strip along the bottom of the editor, 650 x 30 design units: the logo button (opens the
    About box), the impulse-response resample button and list, the FILTER toggle with its knob
    pop-up, the LIMITER toggle, the output knob and the OUT/CLIP indicator. Controls write host
    parameters directly; refreshFromProcessor brings them back in line with the processor. */
class Bottom : public juce::Component
{
public:
    /** The OUT/CLIP indicator: a caption over a bar that turns accent-coloured while clipping. */
    class Label : public juce::Label
    {
    public:
        class LookAndFeel : public Torvel::LookAndFeel
        {
        public:
            void drawLabel (juce::Graphics&, juce::Label&) override;
        };

        Label();
        ~Label() override;

        bool clipping = false;

    private:
        LookAndFeel lookAndFeel;
    };

    /** editor is the component the About box is centred on and scaled for (the editor window);
        the bar's own top-level component when null. */
    Bottom (EditorInterface& processor, juce::Component* editor);
    ~Bottom() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Sets every control from the processor, without notification. */
    void refreshFromProcessor();

    /** The impulse path the processor holds now ("" when none is loaded): the resample button
        is shown exactly while an impulse response is loaded. */
    void showImpulsePath (const juce::String& path);

    /** Puts the impulse-response list into its slot (a placeholder until then). */
    void setImpulseList (std::unique_ptr<juce::Component> list);

    juce::Button& getLogoButton() noexcept { return *logoButton; }
    juce::Button& getResampleButton() noexcept { return *resampleButton; }
    juce::Component& getImpulseList() noexcept { return *impulseList; }
    Torvel::Control::Toggle& getFilterToggle() noexcept { return *filterToggle; }
    Torvel::Control::Toggle& getLimiterToggle() noexcept { return *limiterToggle; }
    Torvel::Knob& getOutputKnob() noexcept { return *outputKnob; }
    Label& getOutLabel() noexcept { return *outLabel; }
    Torvel::Control::KnobSet& getFilterKnobs() noexcept { return filterKnobs; }

    static constexpr int designWidth = 650;
    static constexpr int designHeight = 30;

private:
    float parameter (int index) const;
    void setParameter (int index, float value);
    void openAbout();

    EditorInterface& processor;
    juce::Component::SafePointer<juce::Component> editor;
    Torvel::Control::ParameterAccess access;
    Torvel::Control::KnobSet filterKnobs;
    std::unique_ptr<Torvel::Button::Logo> logoButton;
    std::unique_ptr<Torvel::Button::Resample> resampleButton;
    std::unique_ptr<juce::Component> impulseList;
    std::unique_ptr<Torvel::Control::Toggle> filterToggle;
    std::unique_ptr<Torvel::Control::Toggle> limiterToggle;
    std::unique_ptr<Torvel::Knob> outputKnob;
    std::unique_ptr<Label> outLabel;
};
} // namespace Torvel::Panel
