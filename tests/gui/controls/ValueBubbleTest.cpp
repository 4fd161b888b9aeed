// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/TorvelKnobFamily.h"
#include "gui/controls/TorvelMovingBackgroundVerticalSlider.h"
#include "tests/gui/controls/ControlTestSupport.h"

#include <gtest/gtest.h>

// The value bubble: where it appears, what it says, and how long it stays, with the bubble's
// clock driven by the test.
namespace
{
// The knob sits at (40, 20, 66, 70) inside a test editor. The bubble's clock is replaced by a
// lambda returning now, so checkExpiry sees only the time the test sets. now starts at 100000 and
// is only ever advanced.
class ValueBubble : public ::testing::Test
{
protected:
    ValueBubble()
    {
        knob.setBounds (40, 20, 66, 70);
        editor.addAndMakeVisible (knob);
        knob.getValueBubble().setClock ([this] { return now; });
    }

    controltest::TestEditor editor;
    TorvelKnob10 knob{ "ampGainKnob_" };
    juce::uint32 now = 100000;
};

TEST_F (ValueBubble, ShowsTheKnobsTextBelowItInTheEditor)
{
    // 0.654 shows as "6.54" in a single attributed run: grey, 14 px high, kerning 0.1.
    knob.setValue (0.654, juce::dontSendNotification);
    knob.showValueBubble (1500);
    auto& bubble = knob.getValueBubble();
    EXPECT_EQ (bubble.getParentComponent(), &editor);
    EXPECT_TRUE (bubble.isVisible());
    EXPECT_EQ (bubble.getText().getText(), "6.54");
    ASSERT_EQ (bubble.getText().getNumAttributes(), 1);
    EXPECT_EQ (bubble.getText().getAttribute (0).colour.getARGB(), 0xffa5a4a4u);
    EXPECT_FLOAT_EQ (bubble.getText().getAttribute (0).font.getHeight(), 14.0f);
    EXPECT_FLOAT_EQ (bubble.getText().getAttribute (0).font.getExtraKerningFactor(), 0.1f);
    // Below the knob, centred on it.
    EXPECT_GT (bubble.getBounds().getCentreY(), knob.getBottom());
    EXPECT_LT (bubble.getY(), knob.getBottom() + 10);
    EXPECT_NEAR (bubble.getBounds().getCentreX(), knob.getBounds().getCentreX(), 1);
    // The bubble is the editor's last child, so it paints over the other controls.
    EXPECT_EQ (editor.getIndexOfChildComponent (&bubble), editor.getNumChildComponents() - 1);
}

TEST_F (ValueBubble, TextScalesWithTheEditor)
{
    // The font height is 14 times the scale: 1.5 gives 21, and 800/650 gives about 17.23.
    knob.setBubbleScale (1.5f);
    knob.showValueBubble (0);
    EXPECT_FLOAT_EQ (knob.getValueBubble().getText().getAttribute (0).font.getHeight(), 21.0f);
    knob.setBubbleScale (800.0f / 650.0f);
    knob.showValueBubble (0);
    EXPECT_NEAR (knob.getValueBubble().getText().getAttribute (0).font.getHeight(), 17.23f, 0.01f);
}

TEST_F (ValueBubble, TimeOutFadesItOnlyOnceItHasPassed)
{
    auto& bubble = knob.getValueBubble();
    knob.showValueBubble (1500);
    EXPECT_EQ (bubble.getTimeout(), 1500);
    // At exactly the time-out, 1500 ms after showing, the bubble stays. It goes only once 1501 ms
    // have passed.
    now += 1499;
    bubble.checkExpiry();
    EXPECT_TRUE (bubble.isVisible());
    now += 1;
    bubble.checkExpiry();
    EXPECT_TRUE (bubble.isVisible());
    now += 1;
    bubble.checkExpiry();
    EXPECT_FALSE (bubble.isVisible()); // fading out (off screen: at once)

    // A time-out of 0 keeps it until it is hidden.
    knob.showValueBubble (0);
    // A jump of 100000 ms past a zero time-out still leaves it up; only hide removes it.
    now += 100000;
    bubble.checkExpiry();
    EXPECT_TRUE (bubble.isVisible());
    bubble.hide();
    EXPECT_FALSE (bubble.isVisible());
}

// A drag, a double click or the wheel shows the bubble until it is hidden, with the new text;
// leaving hides it at once.
TEST_F (ValueBubble, MouseHandlersShowAndHideIt)
{
    auto& bubble = knob.getValueBubble();
    // The double click returns the knob to 0.5, so the bubble reads "5" and has no time-out.
    knob.setDoubleClickReturnValue (true, 0.5);
    knob.mouseDoubleClick (controltest::mouseEvent (knob, { 30.0f, 30.0f }));
    EXPECT_TRUE (bubble.isVisible());
    EXPECT_EQ (bubble.getTimeout(), 0);
    EXPECT_EQ (bubble.getText().getText(), "5");

    knob.mouseExit (controltest::mouseEvent (knob, { 80.0f, 30.0f }));
    EXPECT_FALSE (bubble.isVisible());
    // Leaving hides it without a fade, so no animation is left running on the bubble.
    EXPECT_FALSE (juce::Desktop::getInstance().getAnimator().isAnimating (&bubble));

    juce::MouseWheelDetails wheel{};
    wheel.deltaY = 0.2f;
    knob.mouseWheelMove (controltest::mouseEvent (knob, { 30.0f, 30.0f }), wheel);
    EXPECT_TRUE (bubble.isVisible());
    EXPECT_EQ (bubble.getTimeout(), 0);
}

TEST (ValueBubbleOutsideAnEditor, ShowsNothing)
{
    juce::Component panel;
    TorvelKnob10 knob ("k");
    panel.setSize (200, 200);
    knob.setBounds (10, 10, 40, 40);
    panel.addAndMakeVisible (knob);
    // Without a test editor above the knob, the bubble gets no parent and stays hidden. The panel
    // keeps only the knob.
    knob.showValueBubble (0);
    EXPECT_EQ (knob.getValueBubble().getParentComponent(), nullptr);
    EXPECT_FALSE (knob.getValueBubble().isVisible());
    EXPECT_EQ (panel.getNumChildComponents(), 1);
}

TEST (ValueBubbleSlider, ShowsTheSlidersOwnText)
{
    controltest::TestEditor editor;
    TorvelMovingBackgroundVerticalSlider slider ("ampEQFreqLevel80Slider_");
    slider.setBounds (10, 10, 32, 88);
    editor.addAndMakeVisible (slider);
    slider.setValue (0.25, juce::dontSendNotification);
    slider.showValueBubble (0);
    // The slider reads 0.25 as "2.5", its own text, and its bubble scale starts at 1.
    EXPECT_EQ (slider.getValueBubble().getText().getText(), "2.5");
    EXPECT_FLOAT_EQ (slider.getBubbleScale(), 1.0f);
    EXPECT_EQ (slider.getValueBubble().getParentComponent(), &editor);
}

TEST (ValueBubbleLifetime, ControlDeletedFirstTakesItsBubbleOut)
{
    controltest::TestEditor editor;
    auto knob = std::make_unique<TorvelKnob10> ("k");
    knob->setBounds (10, 10, 40, 40);
    editor.addAndMakeVisible (*knob);
    knob->showValueBubble (1500);
    // Showing the bubble adds it beside the knob as the editor's second child. Deleting the knob
    // takes both out.
    EXPECT_EQ (editor.getNumChildComponents(), 2);
    knob.reset();
    EXPECT_EQ (editor.getNumChildComponents(), 0);
}
} // namespace
