#pragma once

#include "gui/controls/Knob.h"
#include "gui/icons/IconButtons.h"
#include "gui/lookandfeel/LookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class EditorInterface;

// Stand-ins for the captioned on/off toggle and its knob pop-up, until the editor's own toggle
// family is in the library. They keep its interface (button text, toggle state, click handler,
// updateKnobsButton) and its look, so the bars move over to it without other changes.
namespace Torvel::Panel
{
/** Knobs a toggle's kebab opens, with their captions, kept alive by the bar. */
struct KnobSetStandIn
{
    std::vector<std::unique_ptr<Torvel::Knob>> knobs;
    juce::StringArray captions;
};

/** The output filter's HPF and LPF knobs, writing "outputHighpass" and "outputLowpass". */
KnobSetStandIn createOutputFilterKnobsStandIn (EditorInterface& processor);

/** The level text of the bars' level knobs: the gain 2v in decibels ("+0.00 dB" at v 0.5,
    "-INF" at silence). */
juce::String levelText (double value);

/** A caption that toggles on click, drawn with a bar under the text that turns accent-coloured
    while on, and optionally a kebab at its left end (shown only while on) that opens knobs in
    a call-out box. */
class ToggleStandIn : public juce::Component
{
public:
    class LookAndFeel : public Torvel::LookAndFeel
    {
    public:
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    };

    /** knobSet may be null when hasKnobs is false. */
    ToggleStandIn (KnobSetStandIn* knobSet, bool hasKnobs);
    ~ToggleStandIn() override;

    juce::TextButton& getButton() noexcept { return button; }
    juce::Button* getKnobsButton() noexcept { return knobsButton.get(); }
    bool hasKnobsButton() const noexcept { return knobsButton != nullptr; }

    /** Shows the kebab exactly while the toggle is on. */
    void updateKnobsButton();
    /** Opens the knobs in a call-out box over the toggle. */
    void showKnobs();

    void resized() override;

    static constexpr int kebabWidth = 9;

private:
    KnobSetStandIn* knobSet;
    juce::TextButton button;
    std::unique_ptr<Torvel::Button::Kebab> knobsButton;
    LookAndFeel lookAndFeel;
};

/** Draws the caption style shared by the toggles and the OUT/CLIP label in (0, 0, w, h). */
void drawCaption (juce::Graphics&, int width, int height, const juce::String& text, bool active);
} // namespace Torvel::Panel
