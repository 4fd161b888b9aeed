// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/CabinetControl.h"
#include "gui/controls/CabinetList.h"
#include "gui/controls/CrossfadeColours.h"
#include "gui/icons/IconButtons.h"
#include "tests/gui/GuiTestSupport.h"
#include "tools/desktop/MessagePump.h"

#include <gtest/gtest.h>

// The cabinet list with its arrows, one side of the cabinet section, and the mix colours.
namespace
{
// Returned as a prvalue, so guaranteed copy elision builds it in place; three choices with index 0
// selected.
juce::AudioParameterChoice makeChoice (const char* id)
{
    return juce::AudioParameterChoice (juce::ParameterID (id, 1), id,
                                       { "4x12 Vintage", "2x12 Open", "1x12 Combo" }, 0);
}

TEST (CabinetList, ArrowsStepFromTheParameterAndNeverWrap)
{
    auto parameter = makeChoice ("cabTypeA");
    Torvel::List::Cabinet list (&parameter);
    auto& box = list.getComboBox();
    EXPECT_EQ (box.getNumItems(), 3);
    // Item IDs start at 1 while item indices start at 0.
    EXPECT_EQ (box.getItemId (0), 1);
    EXPECT_EQ (box.getItemText (2), "1x12 Combo");
    int changes = 0;
    box.onChange = [&] { ++changes; };

    // Prev at the first choice and Next at the last stay where they are.
    list.selectPrevious();
    EXPECT_EQ (box.getSelectedItemIndex(), 0);
    // Staying put still notifies the owner, but only once the message loop has run.
    EXPECT_TRUE (desktop::runUntil ([&] { return changes == 1; }));
    // Setting the parameter moves no box item; selectNext reads 2 from the parameter and, at the
    // last choice, stays there.
    parameter = 2;
    list.selectNext();
    EXPECT_EQ (box.getSelectedItemIndex(), 2);

    // From the parameter, not from what the box shows; the owner hears of it afterwards.
    EXPECT_TRUE (desktop::runUntil ([&] { return changes == 2; }));
    parameter = 1;
    list.selectPrevious();
    EXPECT_EQ (box.getSelectedItemIndex(), 0);
    // The box moved at once, but the owner is not told until the message loop runs.
    EXPECT_EQ (changes, 2);
    EXPECT_TRUE (desktop::runUntil ([&] { return changes == 3; }));

    // Button 1 steps forward from the parameter's 1 to 2, even though the box shows 0.
    list.getButton (1)->onClick();
    EXPECT_EQ (box.getSelectedItemIndex(), 2);
    // Only buttons 0 and 1 exist; any other index gives null.
    EXPECT_EQ (list.getButton (2), nullptr);
}

TEST (CabinetList, ButtonsAndLayout)
{
    auto parameter = makeChoice ("micTypeA");
    Torvel::List::Cabinet list (&parameter);
    const struct
    {
        int index;
        bool prev, next;
    } cases[] = { { 0, false, true }, { 1, true, true }, { 2, true, false } };
    for (const auto& c : cases)
    {
        // Prev is disabled at the first choice and Next at the last.
        list.updateButtons (c.index);
        EXPECT_EQ (list.getButton (0)->isEnabled(), c.prev) << c.index;
        EXPECT_EQ (list.getButton (1)->isEnabled(), c.next) << c.index;
    }

    list.setSize (200, 30);
    EXPECT_EQ (list.getComboBox().getBounds(), juce::Rectangle<int> (0, 3, 200, 24));
    // The two 12-pixel arrows sit over the right end of the full-width box, at 170 and 182.
    EXPECT_EQ (list.getButton (0)->getBounds(), juce::Rectangle<int> (170, 3, 12, 24));
    EXPECT_EQ (list.getButton (1)->getBounds(), juce::Rectangle<int> (182, 3, 12, 24));
    EXPECT_NE (list.getComboBox().getCachedComponentImage(), nullptr); // buffered to an image
}

class CabinetSide : public ::testing::Test
{
protected:
    juce::AudioParameterChoice cabinet = makeChoice ("cabTypeA");
    juce::AudioParameterChoice microphone = makeChoice ("micTypeA");
    // The desktop's shared animator, used to check whether the content is fading.
    juce::ComponentAnimator& animator = juce::Desktop::getInstance().getAnimator();
};

TEST_F (CabinetSide, FirstCallsAndTheFadeKeepTheBypassButtonUsable)
{
    REQUIRE_DESKTOP(); // the fade's snapshot asks the display for its scale
    Torvel::Control::Cabinet side (0, &cabinet, &microphone);
    side.setSize (280, 90);
    auto& content = side.getContent();

    // The state starts off: a first call with false changes nothing.
    side.setCabinetEnabled (false);
    EXPECT_FALSE (animator.isAnimating (&content));
    EXPECT_TRUE (content.isEnabled());
    EXPECT_FLOAT_EQ (content.getAlpha(), 1.0f);

    // Turning on starts a fade; cancelAnimation with true jumps straight to the fade's end state.
    side.setCabinetEnabled (true);
    EXPECT_TRUE (side.isCabinetEnabled());
    EXPECT_TRUE (animator.isAnimating (&content));
    animator.cancelAnimation (&content, true);
    EXPECT_FLOAT_EQ (content.getAlpha(), 1.0f);
    EXPECT_TRUE (content.isVisible());

    // Turning off disables the content at once and fades it to 0.3 alpha, checked to within one
    // 8-bit step.
    side.setCabinetEnabled (false);
    EXPECT_FALSE (content.isEnabled());
    EXPECT_TRUE (animator.isAnimating (&content));
    animator.cancelAnimation (&content, true);
    EXPECT_NEAR (content.getAlpha(), 0.3f, 1.0f / 255.0f);
    EXPECT_TRUE (content.isVisible());
    EXPECT_FALSE (side.getButton (1)->isEnabled());
    EXPECT_FALSE (side.getComboBox (0)->isEnabled());

    auto* bypass = side.getButton (0);
    // The bypass button is a direct child of the side rather than of the faded content, so it
    // stays enabled and opaque.
    EXPECT_EQ (bypass->getParentComponent(), &side);
    EXPECT_TRUE (bypass->isEnabled());
    EXPECT_FLOAT_EQ (bypass->getAlpha(), 1.0f);
    // It is the last child, so it sits on top of the content.
    EXPECT_EQ (side.getIndexOfChildComponent (bypass), side.getNumChildComponents() - 1);
    EXPECT_TRUE (bypass->getClickingTogglesState());

    // The same state again does nothing.
    side.setCabinetEnabled (false);
    EXPECT_FALSE (animator.isAnimating (&content));
}

TEST_F (CabinetSide, LayoutOfBothSides)
{
    using R = juce::Rectangle<int>;
    // Sides 0 and 1 are mirror images built on the same two parameters.
    Torvel::Control::Cabinet a (0, &cabinet, &microphone), b (1, &cabinet, &microphone);
    a.setSize (280, 90);
    b.setSize (280, 90);
    // On side 0 the buttons fill a 30-pixel column on the left and the lists and sliders the 250
    // pixels beside it.
    EXPECT_EQ (a.getButton (0)->getBounds(), R (4, 4, 22, 22));
    EXPECT_EQ (a.getButton (1)->getBounds(), R (4, 34, 22, 22));
    EXPECT_EQ (a.getButton (2)->getBounds(), R (0, 60, 30, 30));
    EXPECT_EQ (a.getList (0)->getBounds(), R (30, 0, 250, 30));
    EXPECT_EQ (a.getList (1)->getBounds(), R (30, 30, 250, 30));
    EXPECT_EQ (a.getSliderContainer().getBounds(), R (30, 60, 250, 30));
    EXPECT_EQ (a.getSlider (0)->getParentComponent()->getBounds(), R (0, 0, 125, 30));
    EXPECT_EQ (a.getSlider (1)->getParentComponent()->getBounds(), R (125, 0, 125, 30));

    // Side 1 moves the button column to the right and puts the lists at x 0.
    EXPECT_EQ (b.getButton (0)->getBounds(), R (254, 4, 22, 22));
    EXPECT_EQ (b.getButton (2)->getBounds(), R (250, 60, 30, 30));
    EXPECT_EQ (b.getList (0)->getBounds(), R (0, 0, 250, 30));
    // Side 1 also swaps its two sliders: slider 0 takes the right half.
    EXPECT_EQ (b.getSlider (0)->getParentComponent()->getBounds(), R (125, 0, 125, 30));
    EXPECT_EQ (b.getSlider (1)->getParentComponent()->getBounds(), R (0, 0, 125, 30));

    EXPECT_NE (dynamic_cast<Torvel::Button::AxisLeft*> (a.getButton (2)), nullptr);
    EXPECT_NE (dynamic_cast<Torvel::Button::AxisRight*> (b.getButton (2)), nullptr);
    // Indexes out of range return null, and updateSliderLabels with 5 is expected to change
    // nothing.
    EXPECT_EQ (a.getButton (3), nullptr);
    EXPECT_EQ (a.getComboBox (2), nullptr);
    EXPECT_EQ (a.getSlider (-1), nullptr);
    a.updateSliderLabels (5); // nothing
}

TEST (MixColours, CrossOverSlowlyNearTheMiddle)
{
    const juce::Colour base (0xff3d3d3d), accent (0xffed562b);
    Torvel::CrossfadeColours colours (base, accent, 0.1f);
    // Until the first update both colours are transparent black.
    EXPECT_EQ (colours.colour0, juce::Colours::transparentBlack);
    colours.update (0.0f);
    EXPECT_EQ (colours.colour0, base);
    EXPECT_EQ (colours.colour1, accent);
    // At 1 the two colours swap places.
    colours.update (1.0f);
    EXPECT_EQ (colours.colour0, accent);
    EXPECT_EQ (colours.colour1, base);
    colours.update (0.5f);
    // At 0.5 both colours become the base moved only a tenth of the way toward the accent, within
    // one step per channel: the 0.1 given at construction.
    EXPECT_TRUE (guitest::closeColour (colours.colour0, base.interpolatedWith (accent, 0.1f).getARGB(), 1));
    EXPECT_EQ (colours.colour1, colours.colour0);
    // A NaN mix is treated like 0.
    colours.update (std::nanf (""));
    EXPECT_EQ (colours.colour0, base);
}
} // namespace
