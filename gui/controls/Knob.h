// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/lookandfeel/LookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Torvel
{
/** A vector-drawn rotary knob: a ring of ten marks that brightens with the value (or dims, when
    inverted), a round body that turns white under the pointer and while dragged, and a black
    pointer. Range 0..1 in steps of 0.001, vertical drag, no text box unless the owner sets one
    (then an editable box that takes at most six characters of digits, minus and point). */
class Knob : public juce::Slider
{
public:
    class LookAndFeel : public Torvel::LookAndFeel
    {
    public:
        /** The knob's text box: ignores the mouse wheel, like the framework's own. */
        class SliderLabelComp : public juce::Label
        {
        public:
            SliderLabelComp();
            void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
        };

        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
        juce::Label* createSliderTextBox (juce::Slider&) override;

        /** Set from the first drag event until the drag ends: the body stays white. */
        bool isDragging = false;
        /** The ring dims as the value grows instead of brightening. */
        bool inverted = false;

        static constexpr float ringThickness = 2.5f;
        static constexpr float pointerWidth = 2.5f;
        static constexpr float dimRingAlpha = 0.333f;
        static constexpr int maxTypedCharacters = 6;
    };

    Knob();
    ~Knob() override;

    void mouseDrag (const juce::MouseEvent&) override;
    void setInverted (bool shouldBeInverted);

    LookAndFeel& getKnobLookAndFeel() noexcept { return lookAndFeel; }

    /** The framework's reading (or the owner's valueFromTextFunction), limited to 0..1; a text
        that reads as no finite number keeps the current value. */
    double getValueFromText (const juce::String& text) override;

    /** The step, as the single-precision constant 0.001 the knob has always used. */
    static constexpr double interval = (double) 0.001f;

private:
    LookAndFeel lookAndFeel;
};
} // namespace Torvel
