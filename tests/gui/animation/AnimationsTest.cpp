// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/animation/AnimationStrip.h"
#include "gui/animation/ScrambledString.h"
#include "gui/animation/ScrollingString.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The timer-driven animations, ticked by the test.
namespace
{
/** The frames the strip shows over a number of ticks. */
std::vector<int> run (Torvel::Animation::Strip& strip, int ticks)
{
    std::vector<int> frames;
    for (int i = 0; i < ticks; ++i)
    {
        // Calling the callback by hand advances the strip one step per call; each test stops the
        // real timer first, so only these calls move it.
        strip.timerCallback();
        frames.push_back (strip.getCurrentFrame());
    }
    return frames;
}

TEST (LogoStrip, PlaysForwardHoldsAndPlaysBack)
{
    // 37 coded frames, each 4 wide and 3 high, with the frame height passed as 3.
    Torvel::Animation::Strip strip (controltest::codedFilmstrip (37, 4, 3), 3);
    strip.stopTimer();
    ASSERT_EQ (strip.getNumFrames(), 37);
    // The strip starts on frame 1, not frame 0.
    EXPECT_EQ (strip.getCurrentFrame(), 1);

    // 287 ticks: 35 steps up from 1 to 36, 215 more ticks held at 36, 35 steps back down to 1,
    // then 2 more to see it turn.
    const auto frames = run (strip, 35 + 215 + 35 + 2);
    std::vector<int> expected;
    for (int f = 2; f <= 36; ++f)
        expected.push_back (f);
    expected.insert (expected.end(), 215, 36); // 216 ticks at 36 in all: 9 s at 24 frames a second
    for (int f = 35; f >= 1; --f)
        expected.push_back (f);
    // After reaching 1 it turns straight back up to 2 and 3, so frame 0 is skipped at the bottom
    // too.
    expected.push_back (2);
    expected.push_back (3);
    EXPECT_EQ (frames, expected);
}

TEST (LogoStrip, HoldOfZeroTurnsAtOnceAndFrameZeroNeverShows)
{
    Torvel::Animation::Strip strip (controltest::codedFilmstrip (37, 4, 3), 3);
    strip.stopTimer();
    strip.setHoldSeconds (0);
    // With no hold, 71 ticks cover 35 steps up, 35 down and one up again.
    const auto frames = run (strip, 2 * 35 + 1);
    EXPECT_EQ (frames[34], 36);
    EXPECT_EQ (frames[35], 35);
    // Index 69 is the 35th step down, which lands on 1.
    EXPECT_EQ (frames[69], 1);
    EXPECT_EQ (frames[70], 2);
    EXPECT_EQ (*std::min_element (frames.begin(), frames.end()), 1);

    strip.setSize (8, 6);
    // After the last tick the strip shows frame 2, and its red code reads back from the painted
    // pixel.
    EXPECT_EQ (controltest::frameAt (guitest::paintComponent (strip), 4, 3), 2);
}

TEST (LogoStrip, TooFewFramesDrawNothingAndDoNotMove)
{
    // With a one-frame image 3 pixels high, each height (zero, equal to the image, larger than it)
    // leaves the strip nothing to animate.
    for (int frameHeight : { 0, 3, 100 })
    {
        Torvel::Animation::Strip strip (controltest::codedFilmstrip (1, 4, 3), frameHeight);
        strip.stopTimer();
        strip.setSize (8, 6);
        run (strip, 10);
        EXPECT_EQ (strip.getCurrentFrame(), 1);
        EXPECT_EQ (guitest::countOpaque (guitest::paintComponent (strip)), 0);
    }
}

TEST (ScrollingCredits, WrapsFromAboveTheTopToTheBottomEdge)
{
    juce::StringArray lines;
    for (int i = 0; i < 10; ++i)
        lines.add ("line " + juce::String (i));
    Torvel::Animation::ScrollingString credits (&lines);
    credits.stopTimer();
    credits.setSize (200, 200);
    credits.setScale (1.0f);
    // At scale 1 each line is 16 high, so 10 lines give a total height of 160.
    EXPECT_FLOAT_EQ (credits.getFontHeight(), 16.0f);
    EXPECT_EQ (credits.getTotalHeight(), 160);

    // The offset starts at 0 and drops by one per tick, so 160 ticks carry the whole text above
    // the top edge.
    for (int i = 0; i < 160; ++i)
        credits.timerCallback();
    EXPECT_EQ (credits.getScrollOffset(), -160);
    credits.timerCallback();
    // One tick past -totalHeight, the offset wraps to the component's height, 200, and the text
    // enters from the bottom.
    EXPECT_EQ (credits.getScrollOffset(), 200);
    credits.timerCallback();
    EXPECT_EQ (credits.getScrollOffset(), 199);

    credits.setScale (1.5f);
    // The scale multiplies the font height: 16 × 1.5 = 24, and 10 lines give 240.
    EXPECT_FLOAT_EQ (credits.getFontHeight(), 24.0f);
    EXPECT_EQ (credits.getTotalHeight(), 240);
}

TEST (ScrollingCredits, DrawsItsLinesInLightGrey)
{
    juce::StringArray lines ("Mara Lindqvist", "Tobias Renner");
    Torvel::Animation::ScrollingString credits (&lines);
    credits.stopTimer();
    credits.setSize (200, 60);
    credits.setScale (1.0f);
    const auto image = guitest::paintComponent (credits);
    EXPECT_GT (guitest::countOpaque (image, 200), 20);
    // Two 16-pixel lines end at 32, so anything painted at 34 or below would fail this bound.
    EXPECT_LT (guitest::paintedBounds (image).getBottom(), 34);
}

class Scramble : public ::testing::Test
{
protected:
    // Declared before the scramble, so the list exists when the scramble is built from its
    // address.
    juce::StringArray texts{ "Mara Lindqvist", "Tobias Renner", "Ines Carvalho" };
    Torvel::Animation::ScrambledString scramble{ &texts };
    Scramble() { scramble.stopTimer(); }
    void tick (int n)
    {
        for (int i = 0; i < n; ++i)
            scramble.timerCallback();
    }
};

TEST_F (Scramble, ScramblesFadesAndRevealsTheNextText)
{
    // The first cycle goes from the last text to the first: 14 characters, n = 13.
    tick (1);
    // The one changed character is the last: the first 12 stay put.
    EXPECT_EQ (scramble.getShownText().length(), 13);
    EXPECT_NE (scramble.getShownText(), "Ines Carvalho");
    EXPECT_TRUE (scramble.getShownText().startsWith ("Ines Carvalh"));
    tick (11);
    // After 12 ticks the text is still fading, with alpha between 0.444 and 0.6.
    EXPECT_LT (scramble.getAlpha(), 0.6f);
    EXPECT_GE (scramble.getAlpha(), 0.444f);
    // All characters after the first are capital letters.
    EXPECT_TRUE (scramble.getShownText().substring (1).containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    // By tick 28 the first text is fully shown at full alpha.
    tick (16);
    EXPECT_EQ (scramble.getShownText(), "Mara Lindqvist");
    EXPECT_FLOAT_EQ (scramble.getAlpha(), 1.0f);

    // A whole cycle is 144 ticks; the next one reveals the second text.
    tick (144 - 28);
    // The tick counter returns to 0 at the end of each 144-tick cycle.
    EXPECT_EQ (scramble.getTick(), 0);
    tick (40);
    EXPECT_EQ (scramble.getShownText(), "Tobias Renner");
}

// The letters come from the animation's own generator: the C library's sequence that other
// code in the host relies on is left alone.
TEST_F (Scramble, LeavesTheProcessRandomSequenceAlone)
{
    // Reseeding with the same seed and ticking a whole cycle must leave the next rand() unchanged;
    // any call into the C generator during the ticks would shift it.
    std::srand (1234);
    const int first = std::rand();
    std::srand (1234);
    tick (144);
    EXPECT_EQ (std::rand(), first);

    // The same tick gives the same letter, as seeding by the tick did.
    Torvel::Animation::ScrambledString other (&texts);
    other.stopTimer();
    for (int i = 0; i < 5; ++i)
        other.timerCallback();
    // Two fresh scrambles ticked equally must show the same letters, so the output depends only on
    // the tick.
    Torvel::Animation::ScrambledString again (&texts);
    again.stopTimer();
    for (int i = 0; i < 5; ++i)
        again.timerCallback();
    EXPECT_EQ (other.getShownText(), again.getShownText());
}

TEST (ScrambleWithoutTexts, DoesNothing)
{
    juce::StringArray none;
    Torvel::Animation::ScrambledString scramble (&none);
    scramble.stopTimer();
    // 300 ticks run through more than two 144-tick cycles; with an empty list the shown text stays
    // empty throughout.
    for (int i = 0; i < 300; ++i)
        scramble.timerCallback();
    EXPECT_TRUE (scramble.getShownText().isEmpty());
    // A null list is accepted as well; ticking and painting it draws nothing.
    Torvel::Animation::ScrambledString nothing (nullptr);
    nothing.stopTimer();
    nothing.timerCallback();
    nothing.setSize (100, 20);
    EXPECT_EQ (guitest::countOpaque (guitest::paintComponent (nothing)), 0);
}
} // namespace
