// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/Knob.h"

#include "gui/common/EditorConstants.h"

#include <cmath>

namespace Torvel
{
namespace
{
    // Ten marks 30 degrees apart, from −135 degrees to −135 + 9 × 30 = +135 degrees.
    constexpr int numRingMarks = 10;
    constexpr float markSpacing = 0.5235988f;     // 30 degrees
    constexpr float firstMarkAngle = -2.3561945f; // −135 degrees, clockwise from the top
    constexpr float markHalfWidth = 0.19896755f;
    // The knob's radius is half its smaller side less ringInset, and the marks lie ringGap outside
    // it.
    constexpr int ringInset = 6;
    constexpr float ringGap = 4.0f;
} // namespace

Knob::LookAndFeel::SliderLabelComp::SliderLabelComp()
    : juce::Label ({}, {})
{
}

void Knob::LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                          float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                                          juce::Slider& slider)
{
    using namespace shared::editor;
    // A 60 × 80 area gives r = min (30, 40) − 6 = 24, with the marks on a radius of 28.
    const float r = (float) (juce::jmin (width / 2, height / 2) - ringInset);
    const float cx = (float) x + (float) width * 0.5f;
    const float cy = (float) y + (float) height * 0.5f;

    juce::Path ring;
    // Each mark starts a new sub-path, so the arcs are not joined into one line.
    for (int i = 0; i < numRingMarks; ++i)
        ring.addCentredArc (cx, cy, r + ringGap, r + ringGap, (float) i * markSpacing + firstMarkAngle,
                            -markHalfWidth, markHalfWidth, true);

    const float v = (float) slider.getValue();
    // The value runs from 0 to 1 (the range the constructor sets). Normally the ring goes from
    // dimRingAlpha at 0 to opaque at 1; inverted, it goes from opaque at 0 to dimRingAlpha at 1.
    const float alpha =
        inverted ? 1.0f + (dimRingAlpha - 1.0f) * v : dimRingAlpha + (1.0f - dimRingAlpha) * v;
    g.setColour (themeGrey.colour().withAlpha (alpha));
    g.strokePath (ring, juce::PathStrokeType (ringThickness));

    // isDragging is set by Knob::mouseDrag and cleared by onDragEnd, so the body stays lit during
    // a drag even when the pointer leaves the knob.
    const bool lit = isDragging || slider.isMouseOver (false);
    g.setColour (lit ? themeWhite.colour() : themeGrey.colour());
    // The body is skipped when the area is too small for a positive radius.
    if (r > 0.0f)
        g.fillEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r);

    juce::Path pointer;
    // The pointer is built around the origin, from the centre up to the rim, so the rotation turns
    // it about its own end before the translation moves it to the knob's centre.
    pointer.addRectangle (-pointerWidth * 0.5f, -r, pointerWidth, r);
    // sliderPos from 0 to 1 maps linearly onto the arc from the start angle to the end angle.
    const float angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    g.setColour (themeBlack.colour());
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (cx, cy));
}

juce::Label* Knob::LookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* label = new SliderLabelComp();
    // Bar styles draw the label on a transparent background, and their editor's background is 0.7
    // opaque.
    const bool bar = slider.getSliderStyle() == juce::Slider::LinearBar
                     || slider.getSliderStyle() == juce::Slider::LinearBarVertical;
    label->setJustificationType (juce::Justification::centred);
    label->setKeyboardType (juce::TextInputTarget::decimalKeyboard);
    label->setColour (juce::Label::textColourId, slider.findColour (juce::Slider::textBoxTextColourId));
    label->setColour (juce::Label::backgroundColourId,
                      bar ? juce::Colours::transparentBlack
                          : slider.findColour (juce::Slider::textBoxBackgroundColourId));
    label->setColour (juce::Label::outlineColourId, slider.findColour (juce::Slider::textBoxOutlineColourId));
    label->setColour (juce::TextEditor::textColourId, slider.findColour (juce::Slider::textBoxTextColourId));
    label->setColour (
        juce::TextEditor::backgroundColourId,
        slider.findColour (juce::Slider::textBoxBackgroundColourId).withAlpha (bar ? 0.7f : 1.0f));
    label->setColour (juce::TextEditor::outlineColourId,
                      slider.findColour (juce::Slider::textBoxOutlineColourId));
    label->setColour (juce::TextEditor::highlightColourId,
                      slider.findColour (juce::Slider::textBoxHighlightColourId));

    // The callback reaches the label through a SafePointer, so it does nothing once the label is
    // gone.
    juce::Component::SafePointer<juce::Label> safeLabel (label);
    label->onEditorShow = [safeLabel]
    {
        if (safeLabel == nullptr)
            return;
        // The text editor exists only while editing, so its justification and limits are applied
        // each time it appears.
        if (auto* editor = safeLabel->getCurrentTextEditor())
        {
            editor->setJustification (safeLabel->getJustificationType());
            editor->setInputRestrictions (maxTypedCharacters, shared::editor::signedNumberCharacters);
        }
    };
    return label;
}

Knob::Knob()
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The ring's alpha in drawRotarySlider relies on this 0 to 1 range.
    setRange (0.0, 1.0, interval);
    // The slider points at the member look-and-feel, so the destructor must detach it before the
    // member is destroyed.
    setLookAndFeel (&lookAndFeel);
    onDragEnd = [this] { lookAndFeel.isDragging = false; };
}

Knob::~Knob()
{
    setLookAndFeel (nullptr);
}

void Knob::mouseDrag (const juce::MouseEvent& e)
{
    juce::Slider::mouseDrag (e);
    // The flag is set after the base handles each drag event and stays set until onDragEnd clears
    // it.
    lookAndFeel.isDragging = true;
}

void Knob::setInverted (bool shouldBeInverted)
{
    lookAndFeel.inverted = shouldBeInverted;
    repaint();
}

double Knob::getValueFromText (const juce::String& text)
{
    const double value = juce::Slider::getValueFromText (text);
    // A text that reads as no finite number keeps the current value; any other is limited to the
    // range, so "1.7" gives 1.0.
    if (!std::isfinite (value))
        return getValue();
    return juce::jlimit (getMinimum(), getMaximum(), value);
}
} // namespace Torvel
