// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/Slider.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tools/desktop/MessagePump.h"

#include <gtest/gtest.h>

// The captioned slider's three kinds: value texts, label colours, typed values and layout.
namespace
{
using Kind = Torvel::Slider::Kind;

TEST (CaptionedSlider, ValueTexts)
{
    const struct
    {
        int kind;
        double value;
        const char* text;
    } cases[] = {
        { Kind::volume, 0.0, "-INF dB" },
        { Kind::volume, 0.00001, "-INF dB" },
        { Kind::volume, 0.0000101, "-99.91 dB" },
        { Kind::volume, 1.0, "+0.00 dB" },
        { Kind::volume, 0.5, "-6.02 dB" },
        { Kind::pan, 0.25, "50%" },
        { Kind::pan, 0.5, "" },
        { Kind::pan, 0.75, "50%" },
        { Kind::pan, 0.0, "100%" },
        { Kind::pan, 0.3125, "38%" },
        { Kind::mix, 0.3, "70%" },
        { Kind::mix, 0.0, "100%" },
        { Kind::mix, 0.125, "88%" },
    };
    for (const auto& c : cases)
    {
        Torvel::Slider slider (c.kind);
        // The streamed kind and value name the failing case, because all the cases share one loop.
        EXPECT_EQ (slider.getSlider().getTextFromValue (c.value), c.text) << c.kind << " at " << c.value;
    }
}

TEST (CaptionedSlider, LabelsAndTheirColours)
{
    Torvel::Slider pan (Kind::pan);
    // Pan has the name, the share and the side mark, so index 3 is past the end and returns
    // nullptr.
    ASSERT_EQ (pan.getNumLabels(), 3);
    EXPECT_EQ (pan.getLabel (0)->getText(), "PAN");
    EXPECT_EQ (pan.getLabel (3), nullptr);
    const struct
    {
        double value;
        const char* share;
        const char* mark;
        juce::uint32 colour;
    } cases[] = { { 0.25, "50%", "L", 0xff61d0ff },
                  { 0.5, "", "CENTER", 0xffa5a4a4 },
                  { 0.75, "50%", "R", 0xffeb364b } };
    for (const auto& c : cases)
    {
        // The value is set without notification, so updateLabels has to be called to refresh the
        // texts and colours.
        pan.getSlider().setValue (c.value, juce::dontSendNotification);
        pan.updateLabels();
        EXPECT_EQ (pan.getLabel (1)->getText(), c.share);
        EXPECT_EQ (pan.getLabel (2)->getText(), c.mark);
        EXPECT_EQ (pan.getLabel (2)->findColour (juce::Label::textColourId).getARGB(), c.colour) << c.mark;
    }

    Torvel::Slider mix (Kind::mix);
    // Mix has three names plus two shares. Labels 0, 2 and 1 lie left to right (see the layout
    // test), so they are concatenated in that order.
    ASSERT_EQ (mix.getNumLabels(), 5);
    EXPECT_EQ (mix.getLabel (0)->getText() + mix.getLabel (2)->getText() + mix.getLabel (1)->getText(),
               "AMIXB");
    mix.getSlider().setValue (0.3, juce::dontSendNotification);
    mix.updateLabels();
    // At 0.3, label 3 shows 1 - 0.3 = 70% and label 4 shows the value itself, 30%.
    EXPECT_EQ (mix.getLabel (3)->getText(), "70%");
    EXPECT_EQ (mix.getLabel (4)->getText(), "30%");
    // The larger share is nearer the accent.
    const auto a = mix.getLabel (3)->findColour (juce::Label::textColourId);
    const auto b = mix.getLabel (4)->findColour (juce::Label::textColourId);
    EXPECT_GT (a.getRed(), b.getRed());

    Torvel::Slider volume (Kind::volume);
    volume.getSlider().setValue (0.5, juce::dontSendNotification);
    volume.updateLabels();
    EXPECT_EQ (volume.getLabel (0)->getText(), "VOL");
    EXPECT_EQ (volume.getLabel (1)->getText(), "-6.02 dB");
}

TEST (CaptionedSlider, TypedValues)
{
    // Each case types a text into a label and gives the value it should produce. Volume converts
    // dB to gain, so -6 gives 10^(-6/20) ≈ 0.50119, and -100 or lower gives 0. Volume clamps at 1,
    // and text without a number reads as 0 dB. Pan maps a percentage p to 0.5 + p/200, clamped, so
    // -300 gives 0. Mix label 3 gives 1 - p/100 and label 4 gives p/100.
    const struct
    {
        int kind;
        int label;
        const char* text;
        double value;
    } cases[] = {
        { Kind::volume, 1, "-6", 0.50118723362727 },
        { Kind::volume, 1, "-100", 0.0 },
        { Kind::volume, 1, "-140", 0.0 },
        { Kind::volume, 1, "0", 1.0 },
        { Kind::volume, 1, "6", 1.0 },
        { Kind::volume, 1, "abc", 1.0 },
        { Kind::pan, 1, "50", 0.75 },
        { Kind::pan, 1, "-50", 0.25 },
        { Kind::pan, 1, "0", 0.5 },
        { Kind::pan, 1, "-300", 0.0 },
        { Kind::mix, 3, "70", 0.3 },
        { Kind::mix, 4, "70", 0.7 },
        { Kind::mix, 3, "0", 1.0 },
        { Kind::mix, 4, "100", 1.0 },
    };
    for (const auto& c : cases)
    {
        Torvel::Slider slider (c.kind);
        int notified = 0;
        // The start value 0.4 differs from every expected result, so each typed text really
        // changes the value. The handler is installed after it, so setting the start value is not
        // counted.
        slider.getSlider().setValue (0.4, juce::dontSendNotification);
        slider.getSlider().onValueChange = [&] { ++notified; };
        slider.getLabel (c.label)->setText (c.text, juce::sendNotificationSync);
        EXPECT_NEAR (slider.getSlider().getValue(), c.value, 1e-9) << c.kind << " '" << c.text << "'";
        // The owner hears of it later, on the message thread.
        EXPECT_EQ (notified, 0);
        // runUntil pumps the message loop until the single deferred notification has arrived.
        EXPECT_TRUE (desktop::runUntil ([&] { return notified == 1; }));
    }
}

TEST (CaptionedSlider, HostileTypedValuesKeepTheValue)
{
    // The texts are a run of 400 nines, its negative and 99999. The slider must end finite and
    // within 0..1 whatever the parse gives.
    const juce::String huge = juce::String::repeatedString ("9", 400);
    for (int kind : { (int) Kind::volume, (int) Kind::pan, (int) Kind::mix })
        for (const auto& text : { huge, "-" + huge, juce::String ("99999") })
        {
            Torvel::Slider slider (kind);
            slider.getSlider().setValue (0.4, juce::dontSendNotification);
            slider.updateLabels();
            // Mix has no label 1 value box, so its first share, label 3, is used instead.
            const int label = kind == Kind::mix ? 3 : 1;
            slider.getLabel (label)->setText (text, juce::sendNotificationSync);
            const double v = slider.getSlider().getValue();
            EXPECT_TRUE (std::isfinite (v) && v >= 0.0 && v <= 1.0) << kind << " gives " << v;
        }
    // valueFromTyped takes an already parsed number. NaN, 1e300 for volume, and +infinity for pan
    // all keep the current 0.4, while -infinity for volume gives 0.
    EXPECT_DOUBLE_EQ (Torvel::Slider::valueFromTyped (Kind::volume, 1, std::nan (""), 0.4), 0.4);
    EXPECT_DOUBLE_EQ (Torvel::Slider::valueFromTyped (Kind::volume, 1, 1.0e300, 0.4), 0.4);
    EXPECT_DOUBLE_EQ (Torvel::Slider::valueFromTyped (Kind::volume, 1, -HUGE_VAL, 0.4), 0.0);
    EXPECT_DOUBLE_EQ (Torvel::Slider::valueFromTyped (Kind::pan, 1, HUGE_VAL, 0.4), 0.4);
}

// A label's editor takes the keyboard focus, which a component can only have on the screen.
TEST (CaptionedSliderDesktop, EditorsTakeSignedNumbersOrThreeDigits)
{
    REQUIRE_DESKTOP();
    const struct
    {
        int kind;
        int label;
        const char* typed;
        const char* kept;
    } cases[] = { { Kind::volume, 1, "+-12.5dB99", "-12.59" },
                  { Kind::pan, 1, "-50%", "-50" },
                  { Kind::mix, 3, "-1234", "123" },
                  { Kind::mix, 4, "7.5", "75" } };
    for (const auto& c : cases)
    {
        Torvel::Slider slider (c.kind);
        slider.setSize (200, 30);
        guitest::DesktopWindow window (slider);
        // The window must be settled on screen before showEditor, or the editor cannot take focus.
        ASSERT_TRUE (window.isSettled());
        auto* label = slider.getLabel (c.label);
        EXPECT_TRUE (label->isEditableOnSingleClick());
        EXPECT_FALSE (label->isEditableOnDoubleClick());
        label->showEditor();
        auto* editor = label->getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        editor->selectAll();
        editor->insertTextAtCaret (c.typed);
        EXPECT_EQ (editor->getText(), c.kept) << c.typed;
        // Passing true keeps the typed text, which closes the editor before the slider is
        // destroyed.
        label->hideEditor (true);
    }
}

TEST (CaptionedSlider, DoubleClickOrAltClickReturnsToTheMiddle)
{
    Torvel::Slider slider (Kind::mix);
    auto& s = slider.getSlider();
    // JUCE's slider also treats an alt-click as a double-click when a return value is set, which
    // is why only this setting is checked.
    EXPECT_TRUE (s.isDoubleClickReturnEnabled());
    EXPECT_DOUBLE_EQ (s.getDoubleClickReturnValue(), 0.5);
    EXPECT_EQ (s.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (s.getSliderStyle(), juce::Slider::LinearHorizontal);
}

TEST (CaptionedSlider, Layout)
{
    const auto boundsOf = [] (Torvel::Slider& s)
    {
        // The slider comes first, followed by each label in index order, matching the expected
        // arrays below.
        juce::Array<juce::Rectangle<int>> result{ s.getSlider().getBounds() };
        for (int i = 0; i < s.getNumLabels(); ++i)
            result.add (s.getLabel (i)->getBounds());
        return result;
    };
    using R = juce::Rectangle<int>;
    Torvel::Slider volume (Kind::volume), pan (Kind::pan), mix (Kind::mix);
    for (auto* s : { &volume, &pan, &mix })
        s->setSize (200, 30);
    // At 200×30 the slider takes the top 15 rows. Volume splits the lower row in half: name on the
    // left, value on the right.
    EXPECT_EQ (boundsOf (volume),
               (juce::Array<R>{ R (0, 0, 200, 15), R (0, 15, 100, 15), R (100, 15, 100, 15) }));
    // Pan puts the 38-wide share inside the right half (x 153), and the mark label spans that same
    // right half.
    EXPECT_EQ (boundsOf (pan), (juce::Array<R>{ R (0, 0, 200, 15), R (0, 15, 100, 15), R (153, 15, 38, 15),
                                                R (100, 15, 100, 15) }));
    // Mix puts the outer names in the end quarters and MIX in the middle half. Its 38-wide shares
    // sit at x 15 and x 147.
    EXPECT_EQ (boundsOf (mix),
               (juce::Array<R>{ R (0, 0, 200, 15), R (0, 15, 50, 15), R (150, 15, 50, 15),
                                R (50, 15, 100, 15), R (15, 15, 38, 15), R (147, 15, 38, 15) }));

    // Hiding the slider hides its labels.
    mix.getSlider().setVisible (false);
    for (int i = 0; i < mix.getNumLabels(); ++i)
        EXPECT_FALSE (mix.getLabel (i)->isVisible());
    mix.getSlider().setVisible (true);
    EXPECT_TRUE (mix.getLabel (4)->isVisible());
}
} // namespace
