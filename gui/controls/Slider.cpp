// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/Slider.h"

#include "gui/common/EditorConstants.h"
#include "gui/controls/CrossfadeColours.h"
#include "gui/controls/TypedNumber.h"

#include <cmath>

namespace Torvel
{
namespace
{
    // A level at or below −100 dB is written as "-INF dB", and a typed value at or below it gives
    // gain 0.
    constexpr double floorDecibels = -100.0;
    constexpr float crossfadeFloor = 0.1f;
    // Both the pan's middle and the value that an Alt double-click restores, for every kind.
    constexpr double centre = 0.5;

    // The constructor makes one label per caption and indexes labels up to 1, 2 or 4 depending on
    // the kind, so each set must provide that many captions.
    juce::StringArray captionsFor (int kind)
    {
        return shared::editor::sliderLabelSet (kind);
    }
} // namespace

// Draws the full-width background line, then a coloured segment that depends on the kind, then the
// thumb. The thickness is a quarter of the height (a third for mix), capped at 6: a height of 16
// gives 4, or 5.33 for mix.
void Slider::LookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                            float sliderPos, float, float, juce::Slider::SliderStyle,
                                            juce::Slider& slider)
{
    const float thickness = juce::jmin ((float) height * (kind == mix ? 0.333f : 0.25f), 6.0f);
    const float cy = (float) y + (float) height * 0.5f;
    const juce::PathStrokeType stroke (thickness, juce::PathStrokeType::curved,
                                       juce::PathStrokeType::rounded);
    const auto line = [&] (float from, float to, juce::Colour colour)
    {
        juce::Path path;
        path.startNewSubPath (from, cy);
        path.lineTo (to, cy);
        g.setColour (colour);
        g.strokePath (path, stroke);
    };

    line ((float) x, (float) (x + width), slider.findColour (juce::Slider::backgroundColourId));

    // The value is used as the diameter of the filled circle below, enlarged by 1.5 for mix.
    const float thumb = (float) getSliderThumbRadius (slider) * (kind == mix ? 1.5f : 1.0f);
    if (kind == volume)
    {
        line ((float) x, sliderPos, slider.findColour (juce::Slider::trackColourId));
    }
    else if (kind == pan)
    {
        // The segment runs from the thumb to the middle, blue left of centre and red otherwise; at
        // exactly 0.5 it has no length.
        const auto colour =
            slider.getValue() < centre ? shared::editor::panLeftBlue : shared::editor::panRightRed;
        line (sliderPos, (float) x + (float) width / 2.0f, colour);
    }
    else if (kind == mix)
    {
        // The track is split at the thumb: colour0 on the left, colour1 on the right, both
        // crossfaded for the current value.
        CrossfadeColours colours (slider.findColour (juce::Slider::backgroundColourId),
                                  shared::editor::themeAccent, crossfadeFloor);
        colours.update ((float) slider.getValue());
        line ((float) x, sliderPos, colours.colour0);
        line (sliderPos, (float) (x + width), colours.colour1);
    }

    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillEllipse (sliderPos - thumb / 2.0f, cy - thumb / 2.0f, thumb, thumb);
}

Slider::SliderVisible::SliderVisible (juce::OwnedArray<juce::Label>& ownerLabels)
    : labels (ownerLabels)
{
}

// The caption and value labels follow the inner slider's visibility.
void Slider::SliderVisible::visibilityChanged()
{
    for (auto* label : labels)
        label->setVisible (isVisible());
}

// A linear gain becomes decibels with two decimals: 0.5 gives "-6.02 dB" and 1.0 gives "+0.00 dB".
// Zero, or any gain up to 0.00001, gives "-INF dB".
juce::String Slider::volumeText (double value)
{
    const double db = value > 0.0 ? juce::jmax (floorDecibels, 20.0 * std::log10 (value)) : floorDecibels;
    if (db <= floorDecibels)
        return "-INF dB";
    return (db >= 0.0 ? "+" : "") + juce::String (db, 2) + " dB";
}

juce::String Slider::panText (double value)
{
    // b maps 0..1 onto −100..100. A value of 0.25 gives b = −50 and is written "50%", 0.75 is also
    // "50%", and exactly 0.5 is an empty text.
    const int b = (int) std::nearbyint (value * 200.0 - 100.0);
    if (value < centre)
        return juce::String (std::abs (b)) + "%";
    if (value > centre)
        return juce::String (b) + "%";
    return {};
}

juce::String Slider::mixText (double value)
{
    // Writes the complement of the value as a percentage: 0.3 is written "70%". updateLabels
    // passes value and 1 − value for the two share labels.
    return juce::String ((int) std::nearbyint (100.0 - value * 100.0)) + "%";
}

// A NaN keeps the current value. For volume, decibels become gain: −6 gives about 0.501, and −100
// or below gives 0. For pan, −100..100 maps onto 0..1, so 50 gives 0.75. For mix, label 3 shows
// 100 − v × 100 and is inverted back, while label 4 shows v × 100 and is divided.
double Slider::valueFromTyped (int sliderKind, int labelIndex, double t, double currentValue)
{
    if (std::isnan (t))
        return currentValue;
    double value = currentValue;
    if (sliderKind == volume)
        value = t > floorDecibels ? std::pow (10.0, t * 0.05) : 0.0;
    else if (sliderKind == pan)
        value = (t + 100.0) / 200.0;
    else if (sliderKind == mix)
        value = labelIndex == 3 ? 1.0 - t / 100.0 : t / 100.0;
    return limitTypedValue (value, currentValue);
}

Slider::Slider (int sliderKind)
    : kind (sliderKind)
{
    mainLookAndFeel.kind = kind;

    for (const auto& caption : captionsFor (kind))
        labels.add (new juce::Label ({}, caption));

    using J = juce::Justification;
    // Each kind gives its labels their own layout and look-and-feel, and makes editable only the
    // ones that show a value.
    if (kind == volume)
    {
        labels[0]->setJustificationType (J::centredLeft);
        labels[0]->setLookAndFeel (&mainLookAndFeel);
        labels[1]->setJustificationType (J::centredRight);
        labels[1]->setLookAndFeel (&mainLookAndFeel);
        setUpValueLabel (1, maxSignedCharacters, shared::editor::signedNumberCharacters);
    }
    else if (kind == pan)
    {
        labels[0]->setJustificationType (J::centredLeft);
        labels[0]->setLookAndFeel (&mainLookAndFeel);
        labels[1]->setJustificationType (J::centredRight);
        setUpValueLabel (1, maxSignedCharacters, shared::editor::signedNumberCharacters);
        labels[2]->setJustificationType (J::centredRight);
        labels[2]->setLookAndFeel (&sideLookAndFeel);
        // The side mark lets clicks pass through to whatever lies under it.
        labels[2]->setInterceptsMouseClicks (false, false);
    }
    else if (kind == mix)
    {
        labels[0]->setJustificationType (J::centredLeft);
        labels[1]->setJustificationType (J::centredRight);
        labels[2]->setJustificationType (J::centred);
        for (int i : { 0, 1, 2 })
            labels[i]->setLookAndFeel (&mainLookAndFeel);
        labels[3]->setJustificationType (J::centredLeft);
        labels[3]->setLookAndFeel (&aLookAndFeel);
        labels[4]->setJustificationType (J::centredRight);
        labels[4]->setLookAndFeel (&bLookAndFeel);
        setUpValueLabel (3, maxShareDigits, shared::editor::digitCharacters);
        setUpValueLabel (4, maxShareDigits, shared::editor::digitCharacters);
    }

    // The slider is created after the labels because SliderVisible binds to the labels array.
    slider = std::make_unique<SliderVisible> (labels);
    // There is no built-in text box; the value labels show the value instead.
    slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider->setRange (0.0, 1.0, 0.0);
    slider->setDoubleClickReturnValue (true, centre, juce::ModifierKeys::altModifier);
    if (kind == volume)
        slider->textFromValueFunction = [] (double v) { return volumeText (v); };
    else if (kind == pan)
        slider->textFromValueFunction = [] (double v) { return panText (v); };
    else if (kind == mix)
        slider->textFromValueFunction = [] (double v) { return mixText (v); };
    slider->setLookAndFeel (&mainLookAndFeel);
    addAndMakeVisible (*slider);

    for (auto* label : labels)
        addAndMakeVisible (label);
}

// Editing starts on a single click and a loss of focus keeps the text. The input restrictions are
// applied when the editor appears, since the label creates its editor only when editing begins.
void Slider::setUpValueLabel (int index, int maxCharacters, const char* characters)
{
    auto* label = labels[index];
    label->setEditable (true, false, false);
    label->setKeyboardType (juce::TextInputTarget::numericKeyboard);
    label->onEditorShow = [label, maxCharacters, characters]
    {
        if (auto* editor = label->getCurrentTextEditor())
            editor->setInputRestrictions (maxCharacters, characters);
    };
    // The typed text is read as a number and mapped through valueFromTyped. The change is sent
    // asynchronously, and a text that reads as no number keeps the value.
    label->onTextChange = [this, label, index]
    {
        const double before = slider->getValue();
        const double value = valueFromTyped (kind, index, label->getText().getDoubleValue(), before);
        slider->setValue (value, juce::sendNotificationAsync);
        // An entry that changes nothing brings back the value's own text.
        if (slider->getValue() == before)
            updateLabels();
    };
}

// The look-and-feel objects are members, so every component drops its pointer to them before they
// are destroyed.
Slider::~Slider()
{
    slider->setLookAndFeel (nullptr);
    for (auto* label : labels)
        label->setLookAndFeel (nullptr);
}

// Returns null for any index outside the labels.
juce::Label* Slider::getLabel (int index) const noexcept
{
    return index >= 0 && index < labels.size() ? labels[index] : nullptr;
}

// The texts are set without notification, so onTextChange does not read them back as typed
// entries.
void Slider::updateLabels()
{
    if (labels.isEmpty())
        return;
    const double v = slider->getValue();
    if (kind == volume)
    {
        labels[1]->setText (slider->getTextFromValue (v), juce::dontSendNotification);
    }
    else if (kind == pan)
    {
        labels[1]->setText (slider->getTextFromValue (v), juce::dontSendNotification);
        const auto& sides = shared::editor::panSideTexts;
        // Left, right and exact centre each get their own mark and colour, with grey for the
        // centre.
        const char* mark = v < centre ? sides[0] : (v > centre ? sides[1] : sides[2]);
        const juce::Colour colour = v < centre   ? shared::editor::panLeftBlue.colour()
                                    : v > centre ? shared::editor::panRightRed.colour()
                                                 : shared::editor::themeGrey.colour();
        // Only label 2 uses sideLookAndFeel, and changing its colour does not repaint the label,
        // hence the repaint.
        sideLookAndFeel.setColour (juce::Label::textColourId, colour);
        labels[2]->setText (mark, juce::dontSendNotification);
        labels[2]->repaint();
    }
    else if (kind == mix)
    {
        const float c = (float) v;
        CrossfadeColours colours (slider->findColour (juce::Slider::backgroundColourId),
                                  shared::editor::themeAccent, crossfadeFloor);
        colours.update (c);
        // The share labels take the crossfade colours crosswise: label 3 takes colour1 and label 4
        // takes colour0.
        aLookAndFeel.setColour (juce::Label::textColourId, colours.colour1);
        bLookAndFeel.setColour (juce::Label::textColourId, colours.colour0);
        labels[3]->setText (slider->getTextFromValue (c), juce::dontSendNotification);
        labels[4]->setText (slider->getTextFromValue (1.0f - c), juce::dontSendNotification);
        labels[3]->repaint();
        labels[4]->repaint();
    }
}

// The slider takes the top sliderHeight rows and the captions share the rest. The value cells sit
// in the last sliderHeight rows, which overlap the rest when the height is less than twice
// sliderHeight.
void Slider::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    slider->setBounds (0, 0, w, juce::jmin (h, sliderHeight));
    juce::Rectangle<int> rest (0, sliderHeight, w, juce::jmax (0, h - sliderHeight));
    const juce::Rectangle<int> bottom (0, h - sliderHeight, w, sliderHeight);

    if (kind == volume)
    {
        labels[0]->setBounds (rest.removeFromLeft (w / 2));
        labels[1]->setBounds (rest.removeFromLeft (w / 2));
    }
    else if (kind == pan)
    {
        labels[0]->setBounds (rest.removeFromLeft (w / 2));
        labels[2]->setBounds (rest.removeFromRight (w / 2));
        // The pan value cell sits at the bottom right, 9 in from the edge.
        labels[1]->setBounds (bottom.withTrimmedRight (9).removeFromRight (valueCellWidth));
    }
    else if (kind == mix)
    {
        // Mix captions take a quarter on each side and label 2 the middle half; the two value
        // cells sit 15 in from their edges.
        labels[0]->setBounds (rest.removeFromLeft (w / 4));
        labels[1]->setBounds (rest.removeFromRight (w / 4));
        labels[2]->setBounds (rest);
        labels[3]->setBounds (bottom.withTrimmedLeft (15).removeFromLeft (valueCellWidth));
        labels[4]->setBounds (bottom.withTrimmedRight (15).removeFromRight (valueCellWidth));
    }
}
} // namespace Torvel
