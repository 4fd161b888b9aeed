// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/lookandfeel/LookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Torvel
{
/** A thin horizontal slider with its caption and value labels, in three kinds:
    - volume: "VOL" and the level in decibels (-INF dB at the floor);
    - pan: "PAN", the share in percent and a blue L, a red R or a grey CENTER;
    - mix: "A", "MIX", "B" and the two shares in percent, in colours that cross over.
    The value labels take typed numbers on a single click (decibels, pan percent with a sign,
    mix percent of up to three digits). The owner binds getSlider() to its parameter and calls
    updateLabels() after every change of value, from the user or not. */
class Slider : public juce::Component
{
public:
    enum Kind
    {
        volume = 0,
        pan = 1,
        mix = 2
    };

    class LookAndFeel : public Torvel::LookAndFeel
    {
    public:
        void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                               float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                               juce::Slider&) override;

        int kind = volume;
    };

    /** The slider itself; hides and shows the owner's labels with itself. */
    class SliderVisible : public juce::Slider
    {
    public:
        explicit SliderVisible (juce::OwnedArray<juce::Label>& labels);
        void visibilityChanged() override;

    private:
        juce::OwnedArray<juce::Label>& labels;
    };

    explicit Slider (int kind);
    ~Slider() override;

    SliderVisible& getSlider() noexcept { return *slider; }
    /** Label i, or null past the last one. Volume: 0 caption, 1 value. Pan: 0 caption, 1 value,
        2 side mark. Mix: 0 "A", 1 "B", 2 "MIX", 3 A share, 4 B share. */
    juce::Label* getLabel (int index) const noexcept;
    int getNumLabels() const noexcept { return labels.size(); }
    int getKind() const noexcept { return kind; }

    /** Shows the slider's value in the value labels (without notification). */
    void updateLabels();

    void resized() override;

    /** The value texts of the three kinds. */
    static juce::String volumeText (double value);
    static juce::String panText (double value);
    static juce::String mixText (double value);

    /** The value a typed number t gives, limited to 0..1; a number that is not finite (or a
        result that is not) keeps the current value. Volume: decibels (−100 or less is the
        floor). Pan: −100 (left) to 100 (right). Mix: the A share (label 3) or the B share
        (label 4) in percent. */
    static double valueFromTyped (int kind, int labelIndex, double typed, double currentValue);

    static constexpr int sliderHeight = 15;
    static constexpr int valueCellWidth = 38;
    static constexpr int maxSignedCharacters = 6;
    static constexpr int maxShareDigits = 3;

private:
    void setUpValueLabel (int index, int maxCharacters, const char* characters);

    const int kind;
    juce::OwnedArray<juce::Label> labels;
    std::unique_ptr<SliderVisible> slider;
    LookAndFeel mainLookAndFeel, sideLookAndFeel, aLookAndFeel, bLookAndFeel;
};
} // namespace Torvel
