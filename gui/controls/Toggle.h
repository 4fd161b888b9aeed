// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/controls/KnobSet.h"
#include "gui/icons/IconButtons.h"
#include "gui/lookandfeel/LookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Torvel::Control
{
/** A bar's on/off caption (GATE, FILTER, LIMITER): a text button whose click toggles it, drawn
    as a caption with a bar that lights while on. A toggle with settings carries a small kebab
    button over its left end, shown only while the toggle is on, that opens the settings' knobs
    in a call-out box. The owner sets the text, the state and the click handler, and calls
    updateKnobsButton after each change of state. */
class Toggle : public juce::Component
{
public:
    class LookAndFeel : public Torvel::LookAndFeel
    {
    public:
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

        static constexpr float fontHeight = 15.0f;
        static constexpr float fontKerning = 0.01f;
        static constexpr int barInset = 14;
        static constexpr float pressedDarkening = 0.5f;
    };

    /** A toggle whose kebab opens this knob set (which must outlive the toggle), or, without one,
        a plain toggle with no kebab. */
    explicit Toggle (KnobSet* knobSet = nullptr);
    ~Toggle() override;

    void resized() override;

    /** Shows the kebab exactly while the toggle is on. */
    void updateKnobsButton();
    /** Opens the knob row in a call-out box pointing at the toggle, hung from the top of the
        bar the toggle sits in (the kebab's click). */
    void showKnobs();
    /** Closes the knob row's call-out box if it is open (asynchronously, as the box closes). */
    void dismissKnobs();

    juce::TextButton& getButton() noexcept { return button; }
    /** The kebab; null for a toggle without knobs. */
    juce::Button* getKnobsButton() noexcept { return knobsButton.get(); }
    /** The call-out box while it is open, else null. */
    juce::CallOutBox* getCallOutBox() const noexcept { return callOut.getComponent(); }
    bool hasKnobs() const noexcept { return knobsButton != nullptr; }

    static constexpr int kebabWidth = 9;

private:
    LookAndFeel lookAndFeel;
    KnobSet* const knobSet;
    juce::TextButton button;
    std::unique_ptr<Torvel::Button::Kebab> knobsButton;
    juce::Component::SafePointer<juce::CallOutBox> callOut;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Toggle)
};
} // namespace Torvel::Control
