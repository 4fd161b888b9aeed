// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/about/AboutContent.h"
#include "gui/common/Typefaces.h"
#include "plugin/AppInfo.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

// The About box's content without a window: its size at each scale and its layout.
namespace
{
using Torvel::About::Content;

TEST (AboutContent, AtScaleTwoIsTwiceTheDesignSizeWithEveryValueDoubled)
{
    Content content (nullptr, 2.0f);
    EXPECT_EQ (content.getWidth(), 920);
    EXPECT_EQ (content.getHeight(), 700);
    for (int v = 0; v < Content::numValues; ++v)
        EXPECT_FLOAT_EQ (content.getScaledValue ((Content::Value) v), 2.0f * Content::baseValues[(size_t) v]);

    // Laid out inside the 24-pixel margin (48 at this scale).
    EXPECT_EQ (content.getArea (Content::productNameArea).getHeight(), 48);
    EXPECT_EQ (content.getArea (Content::versionArea).getHeight(), 82);
    EXPECT_EQ (content.getArea (Content::legalArea).getBottom(), 700 - 48);
    EXPECT_EQ (content.getArea (Content::logoArea).getWidth(), (700 - 96) / 2 - 40);
    EXPECT_EQ (content.getLogo().getBounds(), content.getArea (Content::logoArea));
    EXPECT_EQ (content.getCredits().getBounds(), content.getArea (Content::creditsArea));
    EXPECT_FLOAT_EQ (content.getCredits().getFontHeight(), 32.0f);
}

/** Heights of the rows at a content height (scale 1, width 460). */
struct ShrinkCase
{
    int height;
    int logo, name, version, legal, library, developedBy, credits;
};

TEST (AboutContent, ShrinksRowByRowNeverBelowZero)
{
    // Top half: name 24, gap 16, version 41; the logo a square 20 short of the half. Bottom
    // half from below: legal 24, gap 5, library 48; then from above "Developed by :" 16 and
    // the credits in what is left less 10 above and 10 below.
    const ShrinkCase cases[]{
        { 350, 131, 24, 41, 24, 48, 16, 38 }, // the design size
        { 250, 81, 24, 41, 24, 48, 16, 0 },   // the credits are gone first
        { 200, 56, 24, 36, 24, 47, 0, 0 },    // then the library lines shrink
        { 110, 11, 24, 0, 24, 2, 0, 0 },      // the gap after the name takes the rest
        { 80, 0, 16, 0, 16, 0, 0, 0 },        // the legal lines take the last of the bottom half
        { 30, 0, 0, 0, 0, 0, 0, 0 },          // nothing left inside the margins
        { 0, 0, 0, 0, 0, 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        Content content (nullptr, 1.0f);
        content.setSize (460, c.height);
        const auto h = [&] (Content::Area a) { return content.getArea (a).getHeight(); };
        EXPECT_EQ (h (Content::logoArea), c.logo) << c.height;
        EXPECT_EQ (h (Content::productNameArea), c.name) << c.height;
        EXPECT_EQ (h (Content::versionArea), c.version) << c.height;
        EXPECT_EQ (h (Content::legalArea), c.legal) << c.height;
        EXPECT_EQ (h (Content::libraryCreditsArea), c.library) << c.height;
        EXPECT_EQ (h (Content::developedByArea), c.developedBy) << c.height;
        EXPECT_EQ (h (Content::creditsArea), c.credits) << c.height;
        for (int a = 0; a < Content::numAreas; ++a)
            EXPECT_GE (content.getArea ((Content::Area) a).getWidth(), 0);
    }
}

TEST (AboutContent, PaintsTheFrameInTheAccentColour)
{
    Content content (nullptr, 1.0f);
    const auto image = guitest::paintComponent (content);
    // The frame: 4 pixels wide, 10 in from the edge.
    EXPECT_TRUE (guitest::closeColour (image.getPixelAt (12, 175), 0xffed562b));
    EXPECT_TRUE (guitest::closeColour (image.getPixelAt (5, 175), 0xff000000));
}

// The legal notice names the licence and says there is no warranty; both of its rows fit
// their width whole, with no ellipsis, at both ends of the editor's scale.
TEST (AboutContent, TheLegalNoticeFitsItsRowsWholeAtScaleOneAndTwo)
{
    const auto copyright = AppInfo::copyrightLine();
    EXPECT_TRUE (copyright.contains ("GPL-3.0-or-later")) << copyright;
    EXPECT_TRUE (copyright.containsIgnoreCase ("no warranty")) << copyright;
    EXPECT_FALSE (copyright.containsIgnoreCase ("all rights reserved")) << copyright;
    for (float scale : { 1.0f, 2.0f })
    {
        Content content (nullptr, scale);
        const auto legal = content.getArea (Content::legalArea);
        EXPECT_EQ (legal.getWidth(), (int) ((460.0f - 2.0f * 24.0f) * scale));
        EXPECT_EQ (legal.getHeight(), (int) (2.0f * 12.0f * scale));
        const auto font = juce::Font (shared::editor::regularTypeface()).withHeight (12.0f * scale);
        for (const auto& line : { copyright, AppInfo::trademarkLine() })
            EXPECT_LE (font.getStringWidthFloat (line), (float) legal.getWidth())
                << line << " at " << scale << "x: " << font.getStringWidthFloat (line);
    }
}

TEST (AboutContent, StoppingTheAnimationsStopsBothTimers)
{
    Content content (nullptr, 1.0f);
    EXPECT_TRUE (content.getLogo().isTimerRunning());
    EXPECT_TRUE (content.getCredits().isTimerRunning());
    content.stopAnimations();
    EXPECT_FALSE (content.getLogo().isTimerRunning());
    EXPECT_FALSE (content.getCredits().isTimerRunning());
}
} // namespace
