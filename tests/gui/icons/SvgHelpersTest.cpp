// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/icons/SvgHelpers.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace Torvel;

// As the cases show, parseSvgFloat reads a leading number after any blanks, tabs or newlines, with
// an optional sign. It drops trailing units such as "px". Empty text, non-numbers, nan, inf and a
// value too large for a float all give 0.
TEST (SvgHelpers, ParseFloat)
{
    const std::pair<const char*, float> cases[] = {
        { "18", 18.0f }, { "18px", 18.0f }, { "  \t-2.5e1", -25.0f }, { "+.5", 0.5f },  { "", 0.0f },
        { "abc", 0.0f }, { "nan", 0.0f },   { "inf", 0.0f },          { "1e99", 0.0f }, { "\n 7", 7.0f },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_FLOAT_EQ (parseSvgFloat (text), expected) << "'" << text << "'";
}

// Blanks, commas, semicolons and tabs each count as a separator, so two in a row leave an empty
// piece that reads as 0. Missing pieces are 0 as well, so "5 6" keeps only x and y.
TEST (SvgHelpers, ParseViewBox)
{
    const std::pair<const char*, juce::Rectangle<float>> cases[] = {
        { "0 0 24 16", { 0.0f, 0.0f, 24.0f, 16.0f } },
        { "  1,2;30\t40", { 1.0f, 2.0f, 30.0f, 40.0f } },
        // A comma and a blank are two separators: pieces 0, empty, 0, empty.
        { "0, 0, 24, 16", { 0.0f, 0.0f, 0.0f, 0.0f } },
        { "5 6", { 5.0f, 6.0f, 0.0f, 0.0f } },
        { "", {} },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (parseSvgViewBox (text), expected) << "'" << text << "'";
}

// Width and height carry a "px" unit, so fitting by size relies on parseSvgFloat dropping it.
constexpr const char* boxDocument =
    "<svg width=\"24px\" height=\"16px\"><path d=\"M0,0 L24,0 L24,16 L0,16 Z\"/></svg>";

// Fitting is uniform and centred: the scale is the smaller of target width over source width and
// target height over source height. For 48 x 48 that is min (2, 3) = 2, giving 48 x 32 and (48 -
// 32) / 2 = 8 down. For 12 x 12 it is min (0.5, 0.75) = 0.5, giving 12 x 8 placed at 10 + (12 - 8)
// / 2 = 12.
TEST (SvgHelpers, FitsThroughTheViewBoxOrSize)
{
    // 24 x 16 fitted into 48 x 48: scale 2, centred vertically.
    EXPECT_EQ (createPathFromSvg (boxDocument, { 0, 0, 48, 48 }).getBounds(),
               juce::Rectangle<float> (0, 8, 48, 32));
    // Scaled down too, and placed at the target's position.
    EXPECT_EQ (createPathFromSvg (boxDocument, { 10, 10, 12, 12 }).getBounds(),
               juce::Rectangle<float> (10, 12, 12, 8));

    // A view box takes precedence over width and height. Fitting by 99 x 99 would scale by 48 /
    // 99, but the bounds match the 24 x 16 box at scale 2.
    const char* viewBoxDocument =
        "<svg width=\"99\" height=\"99\" viewBox=\"0 0 24 16\"><path d=\"M0,0 L24,0 L24,16 L0,16 Z\"/></svg>";
    EXPECT_EQ (createPathFromSvg (viewBoxDocument, { 0, 0, 48, 48 }).getBounds(),
               juce::Rectangle<float> (0, 8, 48, 32));

    // The comma-and-blank view box reads as empty: the path stays as written.
    const char* commaDocument = "<svg viewBox=\"0, 0, 24, 16\"><path d=\"M0,0 L24,0 L24,16 L0,16 Z\"/></svg>";
    EXPECT_EQ (createPathFromSvg (commaDocument, { 0, 0, 48, 48 }).getBounds(),
               juce::Rectangle<float> (0, 0, 24, 16));
    // No size and no view box: unscaled as well.
    EXPECT_EQ (createPathFromSvg ("<svg><path d=\"M1,1 L5,1 L5,3 Z\"/></svg>", { 0, 0, 48, 48 }).getBounds(),
               juce::Rectangle<float> (1, 1, 4, 2));
    // Text that is not well-formed XML and a null pointer both come back as an empty path.
    EXPECT_TRUE (createPathFromSvg ("<svg <path", { 0, 0, 48, 48 }).isEmpty());
    EXPECT_TRUE (createPathFromSvg (nullptr, { 0, 0, 48, 48 }).isEmpty());
}

// The second argument to addSvgShapes picks which element kinds are read. Each named choice here
// is checked against the bounds of its own shape. The ellipse spans 10 ± 4 by 10 ± 2, giving (6,
// 8, 8, 4), and the circle spans 30 ± 3. svgAllShapes gives the union, 0..45 by 0..46.
TEST (SvgHelpers, ReadsShapesByKind)
{
    const char* document = "<svg>"
                           "<path d=\"M0,0 L2,0 L2,2 Z\"/>"
                           "<ellipse cx=\"10\" cy=\"10\" rx=\"4\" ry=\"2\"/>"
                           "<circle cx=\"30\" cy=\"30\" r=\"3\"/>"
                           "<rect x=\"40\" y=\"40\" width=\"5\" height=\"6\"/>"
                           "</svg>";
    // The document is parsed once, and the same root is read with every choice.
    const auto root = juce::parseXML (document);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (addSvgShapes (*root, svgPathsOnly).getBounds(), juce::Rectangle<float> (0, 0, 2, 2));
    EXPECT_EQ (addSvgShapes (*root, svgEllipsesOnly).getBounds(), juce::Rectangle<float> (6, 8, 8, 4));
    EXPECT_EQ (addSvgShapes (*root, svgCirclesOnly).getBounds(), juce::Rectangle<float> (27, 27, 6, 6));
    EXPECT_EQ (addSvgShapes (*root, svgRectsOnly).getBounds(), juce::Rectangle<float> (40, 40, 5, 6));
    EXPECT_EQ (addSvgShapes (*root, svgAllShapes).getBounds(), juce::Rectangle<float> (0, 0, 45, 46));
    // Values other than the named choices, such as 7 and -1, read no shapes at all.
    EXPECT_TRUE (addSvgShapes (*root, 7).isEmpty());
    EXPECT_TRUE (addSvgShapes (*root, -1).isEmpty());
}

// The two circles of radius 2 span x 3 to 22, hence width 19. The point 12 lies between them and
// is not contained, so no segment joins one circle to the next.
TEST (SvgHelpers, CirclesOnlyGiveOneEllipseEach)
{
    const auto path = createPathFromSvgText (
        "<svg><circle cx=\"5\" cy=\"5\" r=\"2\"/><circle cx=\"20\" cy=\"5\" r=\"2\"/></svg>");
    EXPECT_EQ (path.getBounds(), juce::Rectangle<float> (3, 3, 19, 4));
    EXPECT_TRUE (path.contains (5.0f, 5.0f));
    EXPECT_TRUE (path.contains (20.0f, 5.0f));
    EXPECT_FALSE (path.contains (12.0f, 5.0f));
}

// Rects directly in the svg and in a first-level g are read, and the rect in the nested g at 50,50
// is not. That leaves bounds 0..12.
TEST (SvgHelpers, ReadsGroupsToTheFirstLevelOnly)
{
    const auto path = createPathFromSvgText ("<svg>"
                                             "<g><rect x=\"0\" y=\"0\" width=\"2\" height=\"2\"/>"
                                             "<g><rect x=\"50\" y=\"50\" width=\"2\" height=\"2\"/></g></g>"
                                             "<rect x=\"10\" y=\"10\" width=\"2\" height=\"2\"/>"
                                             "</svg>");
    EXPECT_EQ (path.getBounds(), juce::Rectangle<float> (0, 0, 12, 12));
}

// svgFillNonZero fills in the colour with no stroke. svgStroke and svgFillEvenOdd both give a
// transparent fill with a mitered, butt-ended stroke of the given thickness. Mode 5 keeps the path
// but does not fill it in the colour.
TEST (SvgHelpers, DrawablePathModes)
{
    juce::Path square;
    square.addRectangle (0.0f, 0.0f, 10.0f, 10.0f);
    const auto filled = createDrawablePath (square, juce::Colours::red, svgFillNonZero, 2.0f);
    EXPECT_EQ (filled->getFill().colour, juce::Colours::red);
    EXPECT_FLOAT_EQ (filled->getStrokeType().getStrokeThickness(), 0.0f);

    for (int mode : { (int) svgStroke, (int) svgFillEvenOdd })
    {
        const auto stroked = createDrawablePath (square, juce::Colours::red, mode, 2.0f);
        EXPECT_TRUE (stroked->getFill().colour.isTransparent());
        EXPECT_EQ (stroked->getStrokeFill().colour, juce::Colours::red);
        EXPECT_FLOAT_EQ (stroked->getStrokeType().getStrokeThickness(), 2.0f);
        EXPECT_EQ (stroked->getStrokeType().getJointStyle(), juce::PathStrokeType::mitered);
        EXPECT_EQ (stroked->getStrokeType().getEndStyle(), juce::PathStrokeType::butt);
    }
    const auto bare = createDrawablePath (square, juce::Colours::red, 5, 2.0f);
    EXPECT_EQ (bare->getPath().getBounds(), square.getBounds());
    EXPECT_NE (bare->getFill().colour, juce::Colours::red);
}

// Down takes precedence over highlighted, and on adds 4: index = (on ? 4 : 0) + (down ? 2 :
// highlighted ? 1 : 0). For example, on and down gives 4 + 2 = 6, so indices 3 and 7 are never
// chosen.
TEST (SvgHelpers, SourceChoice)
{
    struct Case
    {
        bool highlighted, down, on;
        int source;
    };
    const Case cases[] = {
        { false, false, false, 0 }, { true, false, false, 1 }, { false, true, false, 2 },
        { true, true, false, 2 },   { false, false, true, 4 }, { true, false, true, 5 },
        { false, true, true, 6 },   { true, true, true, 6 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (svgSourceIndex (c.highlighted, c.down, c.on), c.source) << c.highlighted << c.down << c.on;
}

// The fixture gives the button distinct on, off and background colours and builds eight sources.
// sources holds raw pointers into documents, so any test that replaces a document must also
// refresh its pointer.
class SvgButtonTest : public ::testing::Test
{
protected:
    SvgButtonTest()
    {
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffd9d9d9));
        button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff3d3d3d));
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffffffff));
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (0x223d3d3d));
        button.setSize (24, 24);
        // Each source a square of a different size, so the drawing tells which one was taken.
        for (int i = 0; i < 8; ++i)
        {
            // Source i is a square of side 2 (i + 1): 2 for source 0, up to 16 for source 7.
            const int side = 2 * (i + 1);
            documents[(size_t) i] = "<svg width=\"18\" height=\"18\"><rect x=\"0\" y=\"0\" width=\""
                                    + juce::String (side) + "\" height=\"" + juce::String (side)
                                    + "\"/></svg>";
            sources[(size_t) i] = documents[(size_t) i].toRawUTF8();
        }
    }

    // Paints the fixture's button into a fresh image of its size, using the fixture's sources, a
    // 1.2 stroke and 3.
    juce::Image draw (bool highlighted, bool down, int fillMode = svgFillNonZero,
                      SvgColourRule rule = SvgColourRule::byToggle)
    {
        return guitest::paintWith (button.getWidth(), button.getHeight(),
                                   [&] (juce::Graphics& g)
                                   {
                                       drawSvgButtonState (g, highlighted, down, button, sources, fillMode,
                                                           juce::PathStrokeType (1.2f), 3, rule);
                                   });
    }

    int drawnSource (bool highlighted, bool down)
    {
        // This relies on the square being painted at its own size. The painted width is then 2 (i
        // + 1), so halving and subtracting 1 recovers i; a width of 12 gives 5.
        return guitest::paintedBounds (draw (highlighted, down)).getWidth() / 2 - 1;
    }

    juce::TextButton button;
    std::array<juce::String, 8> documents;
    SvgButtonSources sources{};
};

TEST_F (SvgButtonTest, PicksTheSourceForTheState)
{
    EXPECT_EQ (drawnSource (false, false), 0);
    EXPECT_EQ (drawnSource (true, false), 1);
    EXPECT_EQ (drawnSource (false, true), 2);
    // With the toggle on, the choice moves to the upper four sources.
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (drawnSource (true, false), 5);
    EXPECT_EQ (drawnSource (false, true), 6);
    EXPECT_EQ (drawnSource (true, true), 6);
    // A disabled button is drawn in its normal state: the disabled sources never show.
    button.setEnabled (false);
    EXPECT_EQ (drawnSource (false, false), 4);
}

// byToggle follows the toggle between the off and on text colours, while fixed uses the on colour.
// Highlighted gives opaque white, and down gives 0xff3d3d3d whatever the toggle and rule. A
// disabled button keeps its colour with alpha 0x40.
TEST_F (SvgButtonTest, ColourRules)
{
    struct Case
    {
        bool on, enabled, highlighted, down;
        SvgColourRule rule;
        juce::uint32 colour;
    };
    const Case cases[] = {
        { false, true, false, false, SvgColourRule::byToggle, 0xff3d3d3d },
        { true, true, false, false, SvgColourRule::byToggle, 0xffd9d9d9 },
        { false, true, false, false, SvgColourRule::fixed, 0xffd9d9d9 },
        { false, true, true, false, SvgColourRule::byToggle, 0xffffffff },
        { false, true, false, true, SvgColourRule::byToggle,
          0xff3d3d3d },                                               // the colour's own alpha is replaced
        { true, true, true, true, SvgColourRule::fixed, 0xff3d3d3d }, // down wins over highlighted
        { false, false, false, false, SvgColourRule::byToggle, 0x403d3d3d },
        { true, false, false, false, SvgColourRule::fixed, 0x40d9d9d9 },
    };
    for (const auto& c : cases)
    {
        button.setToggleState (c.on, juce::dontSendNotification);
        button.setEnabled (c.enabled);
        // The colour is checked twice: the value svgIconColour returns, and the pixel at (4, 4),
        // which falls inside the square whichever source the state picks.
        EXPECT_EQ (svgIconColour (button, c.highlighted, c.down, c.rule).getARGB(), c.colour)
            << "on " << c.on << " enabled " << c.enabled << " highlighted " << c.highlighted << " down "
            << c.down;
        // And the drawing uses it: the middle of the square has that colour (the image keeps
        // premultiplied pixels, so a translucent one comes back rounded).
        EXPECT_TRUE (guitest::closeColour (
            draw (c.highlighted, c.down, svgFillNonZero, c.rule).getPixelAt (4, 4), c.colour));
    }
}

// Each axis is shrunk on its own: a side of 6 or less paints nothing, while 7 x 7 paints
// something.
TEST_F (SvgButtonTest, ASixPixelButtonDrawsNothing)
{
    for (auto size : { juce::Point<int> (6, 24), juce::Point<int> (24, 6), juce::Point<int> (3, 3) })
    {
        button.setSize (size.x, size.y);
        EXPECT_EQ (guitest::countOpaque (draw (false, false)), 0) << size.toString();
    }
    button.setSize (7, 7);
    EXPECT_GT (guitest::countOpaque (draw (false, false)), 0);
}

TEST_F (SvgButtonTest, FillModes)
{
    // A square with a square hole drawn the same way round: non-zero fills the hole, even-odd
    // leaves it open; mode 0 strokes; other modes draw nothing.
    documents[0] = "<svg width=\"18\" height=\"18\"><path d=\"M0,0 L18,0 L18,18 L0,18 Z M6,6 L12,6 L12,12 "
                   "L6,12 Z\"/></svg>";
    sources[0] = documents[0].toRawUTF8();
    // The points are in button coordinates. hole lands in the inner square and ring between the
    // two squares, while (3, 12) on the outer edge is painted only by the stroke.
    const juce::Point<int> hole (12, 12), ring (5, 5);
    const auto nonZero = draw (false, false, svgFillNonZero);
    const auto evenOdd = draw (false, false, svgFillEvenOdd);
    EXPECT_EQ (nonZero.getPixelAt (hole.x, hole.y).getAlpha(), 255);
    EXPECT_EQ (evenOdd.getPixelAt (hole.x, hole.y).getAlpha(), 0);
    EXPECT_EQ (evenOdd.getPixelAt (ring.x, ring.y).getAlpha(), 255);
    const auto stroked = draw (false, false, svgStroke);
    EXPECT_EQ (stroked.getPixelAt (ring.x, ring.y).getAlpha(), 0);
    EXPECT_GT (stroked.getPixelAt (3, 12).getAlpha(), 0);
    // Mode 3 is none of the named modes, so nothing is painted.
    EXPECT_EQ (guitest::countOpaque (draw (false, false, 3)), 0);
}

TEST_F (SvgButtonTest, CachedPathsDrawTheSame)
{
    SvgPathCache cache;
    for (int state = 0; state < 3; ++state)
    {
        const bool highlighted = state == 1, down = state == 2;
        const auto direct = draw (highlighted, down);
        // The 24 x 24 image matches the fixture's button size, so the cached drawing can be
        // compared pixel for pixel.
        const auto cached = guitest::paintWith (
            24, 24,
            [&] (juce::Graphics& g)
            {
                drawSvgButtonState (g, highlighted, down, button, sources, svgFillNonZero,
                                    juce::PathStrokeType (1.2f), 3, SvgColourRule::byToggle, &cache);
            });
        EXPECT_TRUE (guitest::samePixels (direct, cached)) << state;
    }
    // The same source at another size is fitted anew.
    const auto& small = cache.get (sources[0], { 0, 0, 10, 10 });
    const auto& large = cache.get (sources[0], { 0, 0, 20, 20 });
    EXPECT_NE (small.getBounds(), large.getBounds());
    // Asking again with the same source and rectangle returns the stored entry rather than fitting
    // again.
    EXPECT_EQ (&cache.get (sources[0], { 0, 0, 20, 20 }), &large);
}
} // namespace
