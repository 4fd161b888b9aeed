// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/Knob.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

// The vector knob: ring brightness, body colour, and its text box.
namespace
{
constexpr int size = 60; // r = 30 − 6 = 24: ring at 28, body within 24

juce::uint8 ringAlpha (const juce::Image& image)
{
    juce::uint8 alpha = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const float d = std::hypot ((float) x + 0.5f - 30.0f, (float) y + 0.5f - 30.0f);
            if (d > 27.0f && d < 29.0f)
                alpha = juce::jmax (alpha, image.getPixelAt (x, y).getAlpha());
        }
    return alpha;
}

TEST (VectorKnob, RingFollowsTheValueOrItsInverse)
{
    Torvel::Knob knob;
    knob.setSize (size, size);
    const struct
    {
        bool inverted;
        double value;
        int alpha;
    } cases[] = { { false, 0.0, 85 },
                  { false, 1.0, 255 },
                  { true, 0.0, 255 },
                  { true, 1.0, 85 },
                  { false, 0.5, 170 } };
    for (const auto& c : cases)
    {
        knob.setInverted (c.inverted);
        knob.setValue (c.value, juce::dontSendNotification);
        EXPECT_NEAR (ringAlpha (guitest::paintComponent (knob)), c.alpha, 2)
            << "inverted " << c.inverted << " value " << c.value;
    }
}

TEST (VectorKnob, BodyIsWhileWhileDraggedAndPointerFollowsTheValue)
{
    Torvel::Knob knob;
    knob.setSize (size, size);
    // Straight below the centre the pointer never passes (its sweep leaves out the bottom).
    const auto body = [&] { return guitest::paintComponent (knob).getPixelAt (30, 42); };
    EXPECT_TRUE (guitest::closeColour (body(), 0xffa5a4a4));
    knob.getKnobLookAndFeel().isDragging = true;
    EXPECT_TRUE (guitest::closeColour (body(), 0xffffffff));
    knob.onDragEnd();
    EXPECT_FALSE (knob.getKnobLookAndFeel().isDragging);

    // At 0.5 the pointer points straight up: black above the centre.
    knob.setValue (0.5, juce::dontSendNotification);
    EXPECT_TRUE (guitest::closeColour (guitest::paintComponent (knob).getPixelAt (29, 15), 0xff000000, 40));
}

TEST (VectorKnob, SetUp)
{
    Torvel::Knob knob;
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (knob.getInterval(), (double) 0.001f);
    EXPECT_EQ (&knob.getLookAndFeel(), &knob.getKnobLookAndFeel());
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
}

// The gate and filter pop-ups give their knobs an editable box below: it takes at most six
// characters of digits, minus and point, and no text can put a NaN into the knob. The box's
// editor takes the keyboard focus, which a component can only have on the screen.
TEST (VectorKnobDesktop, TextBoxTakesOnlyShortSignedNumbers)
{
    REQUIRE_DESKTOP();
    Torvel::Knob knob;
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 60, 14);
    knob.setBounds (0, 0, 73, 68);
    guitest::DesktopWindow window (knob);
    ASSERT_TRUE (window.isSettled());
    juce::Label* box = nullptr;
    for (auto* child : knob.getChildren())
        if (auto* label = dynamic_cast<Torvel::Knob::LookAndFeel::SliderLabelComp*> (child))
            box = label;
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getJustificationType(), juce::Justification::centred);

    box->showEditor();
    auto* editor = box->getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->selectAll();
    editor->insertTextAtCaret ("+12a-3.456789");
    EXPECT_EQ (editor->getText(), "12-3.4");
    box->hideEditor (true);

    knob.setValue (0.3, juce::dontSendNotification);
    knob.valueFromTextFunction = [] (const juce::String&) { return std::nan (""); };
    EXPECT_DOUBLE_EQ (knob.getValueFromText ("x"), knob.getValue());
    knob.valueFromTextFunction = [] (const juce::String&) { return 7.0; };
    EXPECT_DOUBLE_EQ (knob.getValueFromText ("x"), 1.0);
}
} // namespace
