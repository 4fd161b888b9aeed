// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/Torvel2StateButton.h"
#include "gui/controls/TorvelKnobFamily.h"
#include "gui/controls/TorvelMovingBackgroundVerticalSlider.h"
#include "gui/controls/TorvelVerticalSwitchJ5.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

// Which frame of its filmstrip a control draws, read back from one pixel of a painting.
namespace
{
using controltest::codedFilmstrip;
using controltest::frameAt;

// Paints the control into an image and decodes the frame number stored at one pixel; (2, 2) lies
// within a picture drawn from the top-left corner.
int paintedFrame (juce::Component& c, int x = 2, int y = 2)
{
    return frameAt (guitest::paintComponent (c), x, y);
}

TEST (FilmstripKnob, FrameFollowsTheValueRoundedUp)
{
    TorvelKnob10 knob ("ampGainKnob_");
    knob.setImage (codedFilmstrip (101, 10, 12), 101);
    knob.setSize (10, 12);
    const struct
    {
        double value;
        int frame;
    } cases[] = { { 0.0, 0 },  { 0.001, 1 },   { 0.01, 1 }, { 0.011, 2 },
                  { 0.5, 50 }, { 0.999, 100 }, { 1.0, 100 } };
    for (const auto& c : cases)
    {
        knob.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (paintedFrame (knob), c.frame) << "value " << c.value;
        // The index the knob reports must agree with the frame it painted.
        EXPECT_EQ (knob.getFrameIndex(), c.frame) << "value " << c.value;
    }
}

// A 10 × 10 frame painted into 40 × 40 bounds: pixels near opposite corners both carry frame 100,
// so the picture is stretched over the whole component.
TEST (FilmstripKnob, IsScaledIntoItsBounds)
{
    TorvelKnob knob ("k");
    knob.setImage (codedFilmstrip (101, 10, 10), 101);
    knob.setSize (40, 40);
    knob.setValue (1.0, juce::dontSendNotification);
    const auto image = guitest::paintComponent (knob);
    EXPECT_EQ (frameAt (image, 1, 1), 100);
    EXPECT_EQ (frameAt (image, 38, 38), 100);
}

TEST (FilmstripKnob, WithoutAValidStripDrawsNothingAndStillWorks)
{
    TorvelKnob10 knob ("k");
    knob.setSize (10, 10);
    // An empty image yields zero frames whatever count is passed, and painting leaves every pixel
    // transparent.
    knob.setImage (juce::Image(), 101);
    EXPECT_EQ (knob.getNumFrames(), 0);
    EXPECT_EQ (guitest::countOpaque (guitest::paintComponent (knob)), 0);
    // A valid picture with no frames would divide its height by zero.
    knob.setImage (codedFilmstrip (4, 10, 10), 0);
    EXPECT_EQ (knob.getNumFrames(), 0);
    EXPECT_EQ (guitest::countOpaque (guitest::paintComponent (knob)), 0);
    knob.setValue (0.7);
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.7);
}

TEST (FilmstripSwitch, FrameAndPosition)
{
    TorvelVerticalSwitchJ5 sw ("ampTypeSwitch_");
    // Three frames give three positions, so the step between them is 1 / (3 − 1) = 0.5.
    sw.setImage (codedFilmstrip (3, 20, 30), 3);
    sw.setSize (64, 70);
    EXPECT_EQ (sw.getNumPositions(), 3);
    EXPECT_DOUBLE_EQ (sw.getInterval(), 0.5);

    sw.setValue (0.5, juce::dontSendNotification);
    EXPECT_EQ (paintedFrame (sw), 1);
    EXPECT_EQ (sw.getPosition(), 1);
    // Position 2 maps back to 2 × 0.5 = 1.0 and shows the last frame.
    sw.setPosition (2, juce::dontSendNotification);
    EXPECT_DOUBLE_EQ (sw.getValue(), 1.0);
    EXPECT_EQ (paintedFrame (sw), 2);

    // Natural size in the top-left corner: nothing beyond the frame.
    const auto image = guitest::paintComponent (sw);
    // Unlike the knob, the switch draws its 20 × 30 frame unscaled although the component is 64 ×
    // 70.
    EXPECT_EQ (guitest::paintedBounds (image), juce::Rectangle<int> (0, 0, 20, 30));

    // With framesFollowValue off the frame order is reversed: value 0 shows frame 2 and value 1
    // shows frame 0.
    sw.framesFollowValue = false;
    sw.setValue (0.0, juce::dontSendNotification);
    EXPECT_EQ (paintedFrame (sw), 2);
    sw.setValue (1.0, juce::dontSendNotification);
    EXPECT_EQ (paintedFrame (sw), 0);
}

TEST (FilmstripSwitch, DragMappingReachesTheLastPositionWithALongerDragLength)
{
    TorvelVerticalSwitchJ5 sw ("ampChannelSwitch_");
    sw.setImage (codedFilmstrip (3, 20, 30), 3);
    sw.setSize (64, 70);
    sw.setDragLength (80);
    // The value a press at a proportion of the track ends at, once the slider has snapped it.
    const auto valueAt = [&] (double proportion)
    {
        // Converts a track proportion to a value and lets setValue snap it to the 0.5 step,
        // returning what the switch keeps.
        sw.setValue (sw.proportionOfLengthToValue (proportion), juce::dontSendNotification);
        return sw.getValue();
    };

    // The track's top is position 0; at its bottom the mapping only gets to 70 / 80 = 0.875,
    // which the step of 0.5 snaps to 1.
    EXPECT_DOUBLE_EQ (sw.proportionOfLengthToValue (1.0), 0.0);
    EXPECT_DOUBLE_EQ (sw.proportionOfLengthToValue (0.0), 0.875);
    // Proportion 0 gives 0.875, which the 0.5 step snaps up to 1.0, so that end of the track still
    // reaches the last position.
    EXPECT_DOUBLE_EQ (valueAt (0.0), 1.0);
    EXPECT_DOUBLE_EQ (valueAt (0.5), 0.5);
    EXPECT_NEAR (sw.valueToProportionOfLength (0.875), 0.0, 1e-12);

    // Turning dragDownIncreases off mirrors the mapping: proportion 1 now gives 0.875 and
    // proportion 0 gives 0.
    sw.dragDownIncreases = false;
    EXPECT_DOUBLE_EQ (sw.proportionOfLengthToValue (1.0), 0.875);
    EXPECT_DOUBLE_EQ (valueAt (1.0), 1.0);
    EXPECT_DOUBLE_EQ (sw.proportionOfLengthToValue (0.0), 0.0);
}

TEST (FilmstripSwitch, OnePositionOrNoPictureNeverDividesByZero)
{
    TorvelVerticalSwitchJ5 sw ("s");
    sw.setSize (20, 30);
    sw.setImage (codedFilmstrip (3, 20, 30), 3);
    sw.setImage (codedFilmstrip (1, 20, 30), 1);
    EXPECT_EQ (sw.getNumPositions(), 1);
    EXPECT_DOUBLE_EQ (sw.getInterval(), 0.5); // the range stays as it was
    // Position 5 does not exist; the switch lands on position 0 with value 0 and paints frame 0.
    sw.setPosition (5, juce::dontSendNotification);
    EXPECT_DOUBLE_EQ (sw.getValue(), 0.0);
    EXPECT_EQ (sw.getPosition(), 0);
    EXPECT_EQ (paintedFrame (sw), 0);

    // An empty image gives zero positions whatever count is passed, and nothing opaque is painted.
    sw.setImage (juce::Image(), 3);
    EXPECT_EQ (sw.getNumPositions(), 0);
    EXPECT_EQ (guitest::countOpaque (guitest::paintComponent (sw)), 0);
    // Neither zero positions nor a zero drag length may make the proportion-to-value mapping
    // produce a NaN or infinity.
    sw.setDragLength (0);
    EXPECT_TRUE (std::isfinite (sw.proportionOfLengthToValue (0.3)));
}

// 33 frames put the frame at the value times 32 rounded to nearest: 0.015 gives 0.48 and frame 0,
// 0.016 gives 0.512 and frame 1.
TEST (FilmstripSlider, BackgroundFrameRoundsHalvesToEven)
{
    TorvelMovingBackgroundVerticalSlider slider ("ampEQFreqLevel80Slider_");
    slider.setBackgroundStrip (codedFilmstrip (33, 8, 22), 33);
    slider.setSize (8, 22);
    const struct
    {
        double value;
        int frame;
    } cases[] = { { 0.5, 16 }, { 0.0, 0 }, { 0.015, 0 }, { 0.016, 1 }, { 1.0, 32 } };
    for (const auto& c : cases)
    {
        slider.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (paintedFrame (slider), c.frame) << "value " << c.value;
    }
    // A value of 1/64 lies exactly between frames 0 and 1 (the slider's 0.001 step cannot
    // hold it); 3/64 lies between 1 and 2.
    EXPECT_EQ (Torvel::Filmstrip::nearestFrame (33, 1.0 / 64.0), 0);
    // 3/64 times 32 is 1.5, and the tie goes to the even frame 2; 1/64 gives 0.5 and frame 0.
    EXPECT_EQ (Torvel::Filmstrip::nearestFrame (33, 3.0 / 64.0), 2);
    EXPECT_EQ (slider.getTextFromValue (0.5), "5");
}

TEST (FilmstripSlider, ThumbSitsAtValueTimesFreeHeight)
{
    TorvelVerticalSlider slider ("s");
    slider.setSize (10, 50);
    slider.setThumbImage (codedFilmstrip (1, 10, 10));
    // The 10 × 10 thumb in a 50-pixel-high slider leaves 40 pixels free: value 0.5 puts its top at
    // 20 and value 1.0 at 40, the bottom.
    slider.setValue (0.5, juce::dontSendNotification);
    EXPECT_EQ (guitest::paintedBounds (guitest::paintComponent (slider)),
               juce::Rectangle<int> (0, 20, 10, 10));
    slider.setValue (1.0, juce::dontSendNotification);
    EXPECT_EQ (guitest::paintedBounds (guitest::paintComponent (slider)),
               juce::Rectangle<int> (0, 40, 10, 10));
}

TEST (FilmstripButton, FrameFollowsToggleStateOrPress)
{
    Torvel2StateButton button ("ampOnSwitch_");
    // Two frames of 46 × 90: frame 0 while off, frame 1 once the toggle state is on.
    button.setImage (codedFilmstrip (2, 46, 90));
    button.setSize (46, 90);
    EXPECT_EQ (paintedFrame (button), 0);
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (paintedFrame (button), 1);

    // A button whose clicks do not toggle shows frame 1 only while held down.
    button.setClickingTogglesState (false);
    // The toggle state is still on here, yet frameFor (false) gives 0: once clicks stop toggling,
    // only the argument decides the frame.
    EXPECT_EQ (button.frameFor (false), 0);
    EXPECT_EQ (button.frameFor (true), 1);
    button.setImage (juce::Image());
    EXPECT_EQ (guitest::countOpaque (guitest::paintComponent (button)), 0);
}
} // namespace
