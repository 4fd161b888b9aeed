// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/icons/IconButtons.h"
#include "gui/common/EditorConstants.h"
#include "gui/icons/IconDocuments.h"
#include "gui/icons/PadlockIcons.h"
#include "gui/lookandfeel/LookAndFeel.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using namespace Torvel;

// Every identifier of the icon tables, with its document size.
TEST (IconDocuments, EveryDocumentParsesWithItsSize)
{
    // Every icon document with its identifier and SVG text.
    const auto& documents = Icons::allDocuments();
    juce::StringArray identifiers;
    for (const auto& doc : documents)
    {
        SCOPED_TRACE (doc.identifier);
        identifiers.add (doc.identifier);
        // Each document is a root svg with no viewBox, so its width and height attributes alone
        // set the coordinate space, and width carries a "px" unit.
        const auto xml = juce::parseXML (juce::String::fromUTF8 (doc.text));
        ASSERT_NE (xml, nullptr);
        EXPECT_TRUE (xml->hasTagName ("svg"));
        EXPECT_FALSE (xml->hasAttribute ("viewBox"));
        const float width = parseSvgFloat (xml->getStringAttribute ("width"));
        const float height = parseSvgFloat (xml->getStringAttribute ("height"));
        EXPECT_TRUE (xml->getStringAttribute ("width").endsWith ("px"));

        // JUCE's own SVG reader shows it, and every shape lies inside the document.
        const auto drawable = juce::Drawable::createFromSVG (*xml);
        ASSERT_NE (drawable, nullptr);
        // The page starts at the origin. The 0.01 margin absorbs floating-point rounding at the
        // edges.
        const juce::Rectangle<float> page (width, height);
        EXPECT_TRUE (page.expanded (0.01f).contains (drawable->getDrawableBounds()));
        // The project's own path parser must also find shapes, and find them inside the page.
        const auto shapes = createPathFromSvgText (doc.text).getBounds();
        EXPECT_FALSE (shapes.isEmpty());
        EXPECT_TRUE (page.expanded (0.01f).contains (shapes)) << shapes.toString();
    }
    // Duplicate removal is case-sensitive, and the count left must equal Icons::numDocuments.
    identifiers.removeDuplicates (false);
    EXPECT_EQ (identifiers.size(), Icons::numDocuments);

    // Spot checks of exact pixel sizes; for example, the kebab is 4 wide and 20 high.
    const std::pair<const char*, juce::Point<int>> sizes[] = {
        { "bypass-normal", { 18, 20 } },    { "bypass-active-hover", { 18, 19 } },
        { "nav-next-pressed", { 11, 14 } }, { "nav-prev-pressed", { 12, 14 } },
        { "hamburger_over", { 20, 20 } },   { "kebab_down", { 4, 20 } },
        { "folder", { 18, 16 } },           { "unload-hover", { 12, 12 } },
        { "torvel_normal", { 30, 30 } },    { "resample-active", { 20, 20 } },
    };
    for (const auto& [identifier, size] : sizes)
        for (const auto& doc : documents)
            if (juce::String (doc.identifier) == identifier)
            {
                const auto xml = juce::parseXML (juce::String::fromUTF8 (doc.text));
                // Compared as text, so "20px" must appear literally, not "20.0px".
                EXPECT_EQ (xml->getStringAttribute ("width"), juce::String (size.x) + "px") << identifier;
                EXPECT_EQ (xml->getStringAttribute ("height"), juce::String (size.y) + "px") << identifier;
            }
}

// Returns the style of the first path that is a direct child of the root, or an empty String when
// there is none. Paths inside groups are not seen.
juce::String fillOf (const char* document)
{
    const auto xml = juce::parseXML (juce::String::fromUTF8 (document));
    for (auto* e : xml->getChildIterator())
        if (e->hasTagName ("path"))
            return e->getStringAttribute ("style");
    return {};
}

TEST (IconDocuments, DrawableColours)
{
    // Styles are compared as exact strings, including the trailing semicolon.
    const std::pair<const char*, const char*> fills[] = {
        { Icons::bypassNormal, "fill:#5c5a5a;fill-opacity:0.8;" },
        { Icons::bypassNormalHover, "fill:#ffffff;" },
        { Icons::bypassActive, "fill:#cf3d28;" },
        { Icons::bypassActiveHover, "fill:#b0afaf;" },
        { Icons::bypassActivePressed, "fill:#a5a4a4;fill-opacity:0.4;" },
        { Icons::resampleActive, "fill:#cf3d28;" },
        { Icons::resampleNormal, "fill:#a5a4a4;" },
        { Icons::folder, "fill:#a5a4a4;fill-opacity:0.4;" },
        { Icons::unload, "fill:#a5a4a4;fill-opacity:0.4;" },
        { Icons::unloadHover, "fill:#ffffff;" },
        { Icons::navNextPressed, "fill:#a5a4a4;fill-opacity:0.4;" },
        { Icons::hamburgerNormal, "fill:#a5a4a4;" },
    };
    for (const auto& [document, fill] : fills)
        EXPECT_EQ (fillOf (document), fill);

    // The kebab keeps its style on the root element rather than on a path.
    const auto root = juce::parseXML (juce::String::fromUTF8 (Icons::kebabNormal));
    EXPECT_EQ (root->getStringAttribute ("style"),
               "fill-rule:evenodd;clip-rule:evenodd;stroke-linejoin:round;stroke-miterlimit:2;");
}

// The mark: a transparent 30 x 30 frame with the identifier, three stroked outlines when
// normal, six filled facets under the mouse and pressed.
TEST (IconDocuments, LogoMark)
{
    const auto normal = juce::parseXML (juce::String::fromUTF8 (Icons::torvelNormal));
    // The first rect child is the transparent frame.
    auto* frame = normal->getChildByName ("rect");
    ASSERT_NE (frame, nullptr);
    EXPECT_EQ (frame->getStringAttribute ("id"), "torvel_normal");
    EXPECT_EQ (frame->getStringAttribute ("width"), "30");
    juce::StringArray outlines;
    for (auto* e : normal->getChildWithTagNameIterator ("path"))
    {
        outlines.add (e->getStringAttribute ("id"));
        // All three outlines share one stroke style and no fill.
        EXPECT_EQ (e->getStringAttribute ("style"), "fill:none;stroke:rgb(165,164,164);stroke-width:1px;");
    }
    // The ids must appear in this document order.
    EXPECT_EQ (outlines, juce::StringArray ("torvel_med", "torvel_dark", "torvel_light"));
    // The frame makes a drawable button fit the whole mark, not only its outlines.
    EXPECT_EQ (juce::Drawable::createFromSVG (*normal)->getDrawableBounds(),
               juce::Rectangle<float> (30.0f, 30.0f));

    // Styles of the root's direct path children, in document order.
    const auto fillsOf = [] (const char* document)
    {
        juce::StringArray fills;
        const auto xml = juce::parseXML (juce::String::fromUTF8 (document));
        for (auto* e : xml->getChildWithTagNameIterator ("path"))
            fills.add (e->getStringAttribute ("style"));
        return fills;
    };
    // Six facets, ordered here from darkest to lightest red.
    EXPECT_EQ (
        fillsOf (Icons::torvelOver),
        juce::StringArray ({ "fill:rgb(168,38,35);", "fill:rgb(175,41,36);", "fill:rgb(208,60,40);",
                             "fill:rgb(208,60,40);", "fill:rgb(223,72,42);", "fill:rgb(240,85,43);" }));
    // The pressed mark repeats the facets in greys, again from dark to light.
    EXPECT_EQ (
        fillsOf (Icons::torvelDown),
        juce::StringArray ({ "fill:rgb(102,102,102);", "fill:rgb(117,117,117);", "fill:rgb(148,148,148);",
                             "fill:rgb(161,161,161);", "fill:rgb(184,184,184);", "fill:rgb(204,204,204);" }));
}

// Shape-family documents hold paths only, under the root or inside one group.
TEST (IconDocuments, ShapeDocumentsHoldOnlyPaths)
{
    // Indices 4, 5 and 6 are the ones AxisButtonsDifferOnlyInTheirOnSources treats as on sources;
    // indices 3 and 7 are not checked here.
    std::unique_ptr<Button::ShapeIcon> buttons[] = {
        std::make_unique<Button::Channel>(),     std::make_unique<Button::ShowHide>(),
        std::make_unique<Button::BypassWhite>(), std::make_unique<Button::Phase>(),
        std::make_unique<Button::AxisLeft>(),    std::make_unique<Button::AxisRight>()
    };
    for (auto& b : buttons)
        for (int i : { 0, 1, 2, 4, 5, 6 })
        {
            const auto xml = juce::parseXML (juce::String::fromUTF8 (b->getSources()[(size_t) i]));
            ASSERT_NE (xml, nullptr);
            for (auto* child : xml->getChildIterator())
            {
                // A single level of grouping is allowed: a g element may hold only paths, and
                // nested groups would fail.
                if (child->hasTagName ("g"))
                    for (auto* inner : child->getChildIterator())
                        EXPECT_TRUE (inner->hasTagName ("path"));
                else
                    EXPECT_TRUE (child->hasTagName ("path"));
            }
        }
}

TEST (IconButtons, DrawableFamilyImages)
{
    std::unique_ptr<juce::DrawableButton> buttons[] = {
        std::make_unique<Button::BypassOrange>(), std::make_unique<Button::Copy>(),
        std::make_unique<Button::Hamburger>(),    std::make_unique<Button::Kebab>(),
        std::make_unique<Button::Load>(),         std::make_unique<Button::Logo>(),
        std::make_unique<Button::Next>(),         std::make_unique<Button::Prev>(),
        std::make_unique<Button::Resample>(),
    };
    for (auto& b : buttons)
    {
        // Every button of this family fits its image to its bounds and carries no name.
        EXPECT_EQ (b->getStyle(), juce::DrawableButton::ImageFitted);
        EXPECT_TRUE (b->getName().isEmpty());
        EXPECT_NE (b->getNormalImage(), nullptr);
        EXPECT_NE (b->getOverImage(), nullptr);
        EXPECT_NE (b->getDownImage(), nullptr);
        // Turning the toggle on must still leave a normal image to draw.
        b->setToggleState (true, juce::dontSendNotification);
        EXPECT_NE (b->getNormalImage(), nullptr);
    }
}

// Paints a button of the given size with the cabinet section's colours, in one state.
juce::Image paintIcon (juce::Button& b, int w, int h, bool on, juce::Button::ButtonState state)
{
    // The cabinet section's colours: a light on-text colour, a dark off-text colour, and a nearly
    // transparent button fill.
    b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffd9d9d9));
    b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff3d3d3d));
    b.setColour (juce::TextButton::buttonOnColourId, juce::Colours::white);
    b.setColour (juce::TextButton::buttonColourId, juce::Colour (0x223d3d3d));
    b.setSize (w, h);
    b.setToggleState (on, juce::dontSendNotification);
    // Forces the over or down look without a mouse.
    b.setState (state);
    return guitest::paintComponent (b);
}

TEST (IconButtons, ShapeFamilyDrawsInsideTheInset)
{
    struct Case
    {
        std::unique_ptr<Button::ShapeIcon> button;
        int w, h, fillMode;
        SvgColourRule rule;
    };
    // Each case gives the size to paint at, the expected fill mode and the colour rule.
    Case cases[] = {
        { std::make_unique<Button::Channel>(), 24, 16, svgFillEvenOdd, SvgColourRule::fixed },
        { std::make_unique<Button::ShowHide>(), 28, 24, svgFillNonZero, SvgColourRule::byToggle },
        { std::make_unique<Button::BypassWhite>(), 18, 20, svgFillNonZero, SvgColourRule::byToggle },
        { std::make_unique<Button::Phase>(), 20, 20, svgFillNonZero, SvgColourRule::byToggle },
        { std::make_unique<Button::AxisLeft>(), 20, 26, svgFillNonZero, SvgColourRule::fixed },
        { std::make_unique<Button::AxisRight>(), 20, 26, svgFillNonZero, SvgColourRule::fixed },
    };
    for (auto& c : cases)
    {
        EXPECT_EQ (c.button->getFillMode(), c.fillMode);
        EXPECT_EQ (c.button->getColourRule(), c.rule);
        for (bool on : { false, true })
            for (auto state :
                 { juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown })
            {
                const auto image = paintIcon (*c.button, c.w, c.h, on, state);
                const auto painted = guitest::paintedBounds (image);
                EXPECT_FALSE (painted.isEmpty());
                // The eye's off state stands on its chip (see ShowHideOffStandsOutOnADarkGround).
                const bool chip = !on && dynamic_cast<Button::ShowHide*> (c.button.get()) != nullptr;
                // The paint must lie 3 px inside the edges; for example, a 24 x 16 Channel must
                // stay within (3, 3, 18, 10). The off eye is allowed to reach 1 px from the edge,
                // because its chip is larger than the icon.
                EXPECT_TRUE (juce::Rectangle<int> (c.w, c.h).reduced (chip ? 1 : 3).contains (painted))
                    << painted.toString();
            }
    }
}

// The cabinet section's eye, off, is all that is left of the hidden section on the dark
// grille: with the editor's cabinet colours (a dark off icon, a light on icon) it must still
// stand out there, in every state, while on it stays a bare icon.
TEST (IconButtons, ShowHideOffStandsOutOnADarkGround)
{
    const juce::Colour grille (0xff1c1c1c);
    Button::ShowHide eye;
    eye.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff3d3d3d));
    eye.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffd9d9d9));
    eye.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffffffff));
    eye.setColour (juce::TextButton::buttonColourId, juce::Colour (0x223d3d3d));
    // Paints the eye at 26 x 26 and draws it over a grille-coloured square, as it appears in the
    // editor.
    const auto onGrille = [&] (bool on, juce::Button::ButtonState state)
    {
        const auto icon = paintIcon (eye, 26, 26, on, state);
        return guitest::paintWith (26, 26,
                                   [&] (juce::Graphics& g)
                                   {
                                       g.fillAll (grille);
                                       g.drawImageAt (icon, 0, 0);
                                   });
    };
    // Pixels that differ clearly from the grille (in brightness) and pixels that are bright.
    const auto count = [&] (const juce::Image& image, float minimumBrightness, bool againstGrille)
    {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const float b = image.getPixelAt (x, y).getPerceivedBrightness();
                n +=
                    (againstGrille ? std::abs (b - grille.getPerceivedBrightness()) : b) >= minimumBrightness;
            }
        return n;
    };

    for (auto state : { juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown })
    {
        SCOPED_TRACE (state);
        const auto off = onGrille (false, state);
        // The chip's outline alone is about 90 light pixels; a bare dark icon has none.
        EXPECT_GE (count (off, 0.5f, true), 90);
        EXPECT_GE (count (off, 0.5f, false), 90);
    }
    // On: only the open eye, no chip, so the corners stay the grille.
    const auto on = onGrille (true, juce::Button::buttonNormal);
    // With no chip when on, the corner pixel keeps the exact grille colour.
    EXPECT_EQ (on.getPixelAt (1, 1), grille);
    // Off, the pixel near the top middle is drawn in the light colour set as textColourOnId, not
    // the dark off colour.
    EXPECT_EQ (onGrille (false, juce::Button::buttonNormal).getPixelAt (13, 2), juce::Colour (0xffd9d9d9));
}

TEST (IconButtons, AxisButtonsDifferOnlyInTheirOnSources)
{
    Button::AxisLeft left;
    Button::AxisRight right;
    for (int i = 0; i < 8; ++i)
    {
        // Sources 4, 5 and 6 must differ between the two buttons; sources 0 to 3 and 7 must be
        // identical.
        const bool onSource = i >= 4 && i != 7;
        if (onSource)
            EXPECT_STRNE (left.getSources()[(size_t) i], right.getSources()[(size_t) i]) << i;
        else
            EXPECT_STREQ (left.getSources()[(size_t) i], right.getSources()[(size_t) i]) << i;
    }
    // Mirror images: the lying microphone's head is at the upper right for the left button.
    const auto leftOn = guitest::paintedBounds (
        paintIcon (left, 30, 30, true, juce::Button::buttonNormal).getClippedImage ({ 0, 0, 30, 12 }));
    // Only the top 12 rows are measured, where the microphone's head sits, so the centre tells
    // which side it is on.
    const auto rightOn = guitest::paintedBounds (
        paintIcon (right, 30, 30, true, juce::Button::buttonNormal).getClippedImage ({ 0, 0, 30, 12 }));
    EXPECT_GT (leftOn.getCentreX(), 15);
    EXPECT_LT (rightOn.getCentreX(), 15);
}

// The stereo rings cross; filled even-odd, the crossings stay open.
TEST (IconButtons, ChannelCrossingsStayOpen)
{
    Button::Channel channel;
    const auto image = paintIcon (channel, 26, 26, true, juce::Button::buttonNormal);
    // Source 4 is fitted into the same 3 px inset as the painted button, so the two images line up
    // pixel for pixel.
    juce::Path rings = createPathFromSvg (channel.getSources()[4], { 3, 3, 20, 20 });
    // Forces non-zero filling so this reference image shows the crossings closed.
    rings.setUsingNonZeroWinding (true);
    const auto nonZero = guitest::paintWith (26, 26,
                                             [&] (juce::Graphics& g)
                                             {
                                                 g.setColour (juce::Colours::white);
                                                 g.fillPath (rings);
                                             });
    // Where the two bands cross, non-zero filling closes the gap; even-odd keeps it open.
    int open = 0;
    // A crossing gap is a pixel that is almost opaque in the reference image (alpha above 200) but
    // almost clear in the real icon (alpha below 60).
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 26; ++x)
            if (nonZero.getPixelAt (x, y).getAlpha() > 200 && image.getPixelAt (x, y).getAlpha() < 60)
                ++open;
    EXPECT_GE (open, 4);
}

TEST (IconButtons, DisabledShapeButtonIsDrawnAtQuarterAlpha)
{
    Button::Phase phase;
    phase.setEnabled (false);
    // A quarter of full opacity: 255 / 4 = 63.75, which rounds to 64.
    EXPECT_EQ (guitest::maximumAlpha (paintIcon (phase, 22, 22, true, juce::Button::buttonNormal)), 64);
}

TEST (PadlockIcons, OpenAndClosed)
{
    PadlockIcons padlocks;
    ASSERT_NE (padlocks.icons[0], nullptr);
    ASSERT_NE (padlocks.icons[1], nullptr);
    // Index 0 takes the theme grey and index 1 the accent colour, and each icon's fill must match
    // its stored colour.
    EXPECT_EQ (padlocks.colours[0], shared::editor::themeGrey.colour());
    EXPECT_EQ (padlocks.colours[1], shared::editor::themeAccent.colour());
    EXPECT_EQ (padlocks.icons[0]->getFill().colour, padlocks.colours[0]);
    EXPECT_EQ (padlocks.icons[1]->getFill().colour, padlocks.colours[1]);
    // Shape bounds are checked to within 0.01 px: 27 x 28 for index 0 and 18 x 23 for index 1.
    EXPECT_NEAR (padlocks.shapes[0].getBounds().getWidth(), 27.0f, 0.01f);
    EXPECT_NEAR (padlocks.shapes[0].getBounds().getHeight(), 28.0f, 0.01f);
    EXPECT_NEAR (padlocks.shapes[1].getBounds().getWidth(), 18.0f, 0.01f);
    EXPECT_NEAR (padlocks.shapes[1].getBounds().getHeight(), 23.0f, 0.01f);
    // The keyhole is open.
    EXPECT_FALSE (padlocks.shapes[1].contains (9.0f, 17.0f));
    // A point at the same height further left is solid, so the miss at (9, 17) is the hole itself
    // and not a point outside the shape.
    EXPECT_TRUE (padlocks.shapes[1].contains (3.0f, 17.0f));
}
} // namespace
