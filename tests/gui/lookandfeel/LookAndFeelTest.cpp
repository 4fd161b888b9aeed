// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/lookandfeel/LookAndFeel.h"
#include "gui/common/Typefaces.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using guitest::paintWith;

// Checks every colour id the look and feel sets against its exact ARGB value. It then checks that
// three TextButton ids keep LookAndFeel_V4's values and that the look starts in the dark theme.
TEST (LookAndFeel, PaletteInOrder)
{
    // Each pair is a JUCE colour id and the exact 32-bit ARGB value that findColour must return. A
    // failing check prints the id in hex so the entry can be found here.
    const std::pair<int, juce::uint32> palette[] = {
        { juce::ComboBox::backgroundColourId, 0xff2a2a2a },
        { juce::ComboBox::textColourId, 0xffd2d1d1 },
        { juce::PopupMenu::backgroundColourId, 0xff171717 },
        { juce::PopupMenu::textColourId, 0xffa5a4a4 },
        { juce::PopupMenu::highlightedTextColourId, 0xffffffff },
        { juce::PopupMenu::highlightedBackgroundColourId, 0x1aa5a4a4 },
        { juce::TextButton::textColourOffId, 0xffa5a4a4 },
        { juce::DrawableButton::backgroundOnColourId, 0x00000000 },
        { juce::Label::textColourId, 0xffa5a4a4 },
        { juce::Label::backgroundWhenEditingColourId, 0x1aa5a4a4 },
        { juce::TextEditor::highlightedTextColourId, 0xffffffff },
        { juce::TextEditor::focusedOutlineColourId, 0x00000000 },
        { juce::TextEditor::highlightColourId, 0x80a5a4a4 },
        { juce::Slider::textBoxBackgroundColourId, 0x00000000 },
        { juce::Slider::textBoxHighlightColourId, 0x80a5a4a4 },
        { juce::Slider::textBoxOutlineColourId, 0x00000000 },
        { juce::Slider::textBoxTextColourId, 0xffa5a4a4 },
        { juce::Slider::thumbColourId, 0xffa5a4a4 },
        { juce::Slider::backgroundColourId, 0x26a5a4a4 },
        { juce::Slider::trackColourId, 0x80a5a4a4 },
        { juce::BubbleComponent::backgroundColourId, 0xff000000 },
        { juce::BubbleComponent::outlineColourId, 0xff000000 },
        { juce::TooltipWindow::textColourId, 0xffc3c2c2 },
        { juce::CaretComponent::caretColourId, 0xffffffff },
        { juce::ListBox::backgroundColourId, 0xaa212121 },
        { juce::ListBox::outlineColourId, 0xff000000 },
    };
    Torvel::LookAndFeel lf;
    // Compares the getARGB() integers rather than Colour objects, so a mismatch prints both raw
    // values.
    for (const auto& [id, argb] : palette)
        EXPECT_EQ (lf.findColour (id).getARGB(), argb) << "colour id 0x" << juce::String::toHexString (id);

    // Everything else stays as JUCE's V4 look has it.
    juce::LookAndFeel_V4 v4;
    // The ids come from different enums, so each is cast to int to give the initializer list one
    // element type.
    for (int id : { (int) juce::TextButton::textColourOnId, (int) juce::TextButton::buttonColourId,
                    (int) juce::TextButton::buttonOnColourId })
        EXPECT_EQ (lf.findColour (id), v4.findColour (id));
    // darkTheme is a public field that starts true; CornerResizerTest later sets it to false to
    // check the light colours.
    EXPECT_TRUE (lf.darkTheme);
}

// Checks each font getter by typeface identity, height and extra kerning. The text button font is
// asked for with a button height of 60 and still must come back at 17, so here it does not follow
// the button's height.
TEST (LookAndFeel, Fonts)
{
    Torvel::LookAndFeel lf;
    juce::TextButton button;
    juce::ComboBox combo;
    juce::Label label;
    juce::Slider slider;

    struct Case
    {
        const char* what;
        juce::Font font;
        const juce::Typeface::Ptr& face;
        float height, kerning;
    };
    const Case cases[] = {
        { "default", Torvel::LookAndFeel::getDefaultFont(), shared::editor::semiBoldTypeface(), 14.0f,
          0.05f },
        { "bold", Torvel::LookAndFeel::getBoldFont(), shared::editor::boldTypeface(), 17.0f, 0.0f },
        { "text button", lf.getTextButtonFont (button, 60), shared::editor::boldTypeface(), 17.0f, 0.0f },
        { "popup menu", lf.getPopupMenuFont(), shared::editor::semiBoldTypeface(), 14.0f, 0.05f },
        { "combo box", lf.getComboBoxFont (combo), shared::editor::semiBoldTypeface(), 14.0f, 0.05f },
        { "label", lf.getLabelFont (label), shared::editor::semiBoldTypeface(), 14.0f, 0.05f },
        { "slider pop-up", lf.getSliderPopupFont (slider), shared::editor::semiBoldTypeface(), 14.0f, 0.05f },
    };
    for (const auto& c : cases)
    {
        // Compares raw pointers: the font must hold the very typeface object the shared getter
        // hands out, not merely an equal one.
        EXPECT_EQ (c.font.getTypefacePtr().get(), c.face.get()) << c.what;
        EXPECT_FLOAT_EQ (c.font.getHeight(), c.height) << c.what;
        EXPECT_FLOAT_EQ (c.font.getExtraKerningFactor(), c.kerning) << c.what;
    }
    // The slider's value bubble may go either above or below the slider.
    EXPECT_EQ (lf.getSliderPopupPlacement (slider),
               juce::BubbleComponent::above | juce::BubbleComponent::below);
}

// createDropShadowerForComponent returns nothing for a plain component, and drawButtonBackground
// leaves the image fully transparent.
TEST (LookAndFeel, NoDropShadowsAndNoButtonBackground)
{
    Torvel::LookAndFeel lf;
    juce::Component c;
    EXPECT_EQ (lf.createDropShadowerForComponent (c), nullptr);

    juce::TextButton button;
    button.setBounds (0, 0, 40, 20);
    // Red fill with both the highlighted and down flags set: any fill in any of these states would
    // leave opaque pixels for countOpaque to find.
    const auto image = paintWith (40, 20,
                                  [&] (juce::Graphics& g)
                                  { lf.drawButtonBackground (g, button, juce::Colours::red, true, true); });
    EXPECT_EQ (guitest::countOpaque (image), 0);
}

// The fixture uses a TextButton labelled GATE with red as its on colour and green as its off
// colour. The colour drawButtonText paints therefore shows which text colour id it chose.
class ButtonTextTest : public ::testing::Test
{
protected:
    ButtonTextTest()
    {
        // Attached so the button's colours and fonts resolve through lf; the destructor detaches
        // it again before the members are destroyed.
        button.setLookAndFeel (&lf);
        button.setButtonText ("GATE");
        button.setColour (juce::TextButton::textColourOnId, juce::Colours::red);
        button.setColour (juce::TextButton::textColourOffId, juce::Colours::green);
    }
    ~ButtonTextTest() override { button.setLookAndFeel (nullptr); }

    // Resizes the button as well as the image, because drawButtonText lays the text out from the
    // button's own bounds.
    juce::Image paintText (int width, int height)
    {
        button.setSize (width, height);
        return paintWith (width, height,
                          [&] (juce::Graphics& g) { lf.drawButtonText (g, button, false, false); });
    }

    Torvel::LookAndFeel lf;
    juce::TextButton button;
};

// The indents are min(0.6 x font height, 2 + corner / 2) on each side, the corner half the
// smaller side: a button 8 pixels wide has indents of 4 and no width left for the text.
TEST_F (ButtonTextTest, NoTextWhenTheIndentsLeaveNoWidth)
{
    // At 80 x 30 the corner is 15, so each indent is at most 2 + 7.5 = 9.5 and at least 61 pixels
    // are left for the text.
    EXPECT_EQ (guitest::countOpaque (paintText (8, 40)), 0);
    EXPECT_GT (guitest::countOpaque (paintText (80, 30)), 0);
}

// The off state paints the off colour and the toggled state the on colour. Disabling keeps the
// toggled colour but drops the alpha to about 128.
TEST_F (ButtonTextTest, ColourByToggleStateAndEnablement)
{
    // Picks the most opaque pixel, a glyph's interior, where anti-aliasing has blended the colour
    // least with transparency.
    const auto strongest = [] (const juce::Image& image)
    {
        juce::Colour best;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > best.getAlpha())
                    best = image.getPixelAt (x, y);
        return best;
    };
    // Anti-aliased glyphs in a premultiplied image: channels within a few steps.
    const auto expectColour = [] (juce::Colour actual, juce::Colour expected, int alpha)
    {
        EXPECT_NEAR (actual.getRed(), expected.getRed(), 3);
        EXPECT_NEAR (actual.getGreen(), expected.getGreen(), 3);
        EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 3);
        EXPECT_NEAR (actual.getAlpha(), alpha, 2);
    };
    expectColour (strongest (paintText (80, 30)), juce::Colours::green.withAlpha (1.0f), 255);

    button.setToggleState (true, juce::dontSendNotification);
    expectColour (strongest (paintText (80, 30)), juce::Colours::red, 255);

    button.setEnabled (false);
    // Only enablement changed since the previous paint, so the drop from 255 to about 128 comes
    // from the disabled state alone.
    expectColour (strongest (paintText (80, 30)), juce::Colours::red, 128);
}

// The fixture paints one popup menu item labelled "Lock", with no shortcut text, no sub-menu and
// no text colour override.
class PopupItemTest : public ::testing::Test
{
protected:
    juce::Image item (juce::Rectangle<int> area, bool separator, bool active, bool highlighted, bool ticked,
                      const juce::Drawable* icon = nullptr, int imageHeight = 0)
    {
        // The image reaches the area's right and bottom edges, so the item is drawn at its own
        // offset. A larger imageHeight leaves room to catch painting outside a short item.
        return paintWith (area.getRight(), juce::jmax (area.getBottom(), imageHeight),
                          [&] (juce::Graphics& g)
                          {
                              lf.drawPopupMenuItem (g, area, separator, active, highlighted, ticked, false,
                                                    "Lock", {}, icon, nullptr);
                          });
    }
    Torvel::LookAndFeel lf;
};

// An inactive item asked to be highlighted gets no highlight background, and its text peaks at
// about half alpha. The same item when active shows the highlight background at (2, 2).
TEST_F (PopupItemTest, DisabledItemIsNeverHighlightedAndDrawnAtHalfAlpha)
{
    const auto disabled = item ({ 0, 0, 120, 24 }, false, false, true, false);
    EXPECT_EQ (disabled.getPixelAt (2, 2).getAlpha(), 0) << "no highlight background";
    EXPECT_NEAR (guitest::maximumAlpha (disabled), 128, 2);

    const auto enabled = item ({ 0, 0, 120, 24 }, false, true, true, false);
    // The expected value is the palette's PopupMenu::highlightedBackgroundColourId.
    EXPECT_TRUE (guitest::closeColour (enabled.getPixelAt (2, 2), 0x1aa5a4a4)) << "highlight background";
}

// Without an icon, a ticked item adds a narrow mark in its left 20 pixels. With an icon, ticked
// and unticked items paint the same pixels.
TEST_F (PopupItemTest, TickIsATriangleUnlessThereIsAnIcon)
{
    const auto plain = item ({ 0, 0, 120, 24 }, false, true, false, false);
    const auto ticked = item ({ 0, 0, 120, 24 }, false, true, false, true);
    EXPECT_FALSE (guitest::samePixels (plain, ticked));
    // The triangle sits left of the text, in the icon area: 5 .. 19 pixels from the left.
    const auto triangle = guitest::paintedBounds (ticked.getClippedImage ({ 0, 0, 20, 24 }));
    // Between 3 and 7 pixels wide: a narrow mark rather than one filling the 20-pixel strip.
    EXPECT_GT (triangle.getWidth(), 2);
    EXPECT_LT (triangle.getWidth(), 8);

    juce::DrawableRectangle icon;
    icon.setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, 8.0f, 8.0f)));
    icon.setFill (juce::Colours::blue);
    EXPECT_TRUE (guitest::samePixels (item ({ 0, 0, 120, 24 }, false, true, false, true, &icon),
                                      item ({ 0, 0, 120, 24 }, false, true, false, false, &icon)));
}

// The item runs from y 10 to 16. Text reaching above 10 and below 16, at least 9 pixels high,
// shows the font is not shrunk to fit the item.
TEST_F (PopupItemTest, FontKeepsItsHeightInALowItem)
{
    // An item 6 pixels high inside a taller image: the text keeps its size and spills over.
    const auto low = item ({ 0, 10, 120, 6 }, false, true, false, false, nullptr, 30);
    const auto text = guitest::paintedBounds (low);
    EXPECT_LT (text.getY(), 10);
    EXPECT_GT (text.getBottom(), 16);
    EXPECT_GE (text.getHeight(), 9);
}

// On a 100 x 9 item the separator is the single row y 4. It is inset 5 pixels on each side, so it
// is 100 − 5 − 5 = 90 wide.
TEST_F (PopupItemTest, SeparatorIsOneLineOfOnePixel)
{
    const auto separator = item ({ 0, 0, 100, 9 }, true, true, false, false);
    EXPECT_EQ (guitest::paintedBounds (separator), juce::Rectangle<int> (5, 4, 90, 1));
    EXPECT_TRUE (guitest::closeColour (separator.getPixelAt (50, 4), 0x4ca5a4a4));

    // The image is 4 pixels high, so an item of height 0 would have room to show anything it
    // painted.
    EXPECT_EQ (guitest::countOpaque (item ({ 0, 0, 100, 0 }, true, true, false, false, nullptr, 4)), 0);
    // An 8-pixel-wide item leaves 8 − 10 = −2 pixels after the two 5-pixel insets, so nothing is
    // drawn.
    EXPECT_EQ (guitest::countOpaque (item ({ 0, 0, 8, 9 }, true, true, false, false)), 0);
}

// The body is filled with the popup background colour. The edge column holds a translucent outline
// composited over that fill, not drawn in place of it.
TEST (LookAndFeel, PopupBackgroundHasAFaintOutline)
{
    Torvel::LookAndFeel lf;
    const auto image =
        paintWith (50, 40, [&] (juce::Graphics& g) { lf.drawPopupMenuBackground (g, 50, 40); });
    EXPECT_EQ (image.getPixelAt (25, 20).getARGB(), 0xff171717u);
    EXPECT_EQ (image.getPixelAt (0, 20), juce::Colour (0xff171717).overlaidWith (juce::Colour (0x33000000)));
}

// All 2880 pixels must equal the box's background colour whether or not it is pressed, so nothing
// else is drawn over it: no arrow, outline or press shading.
TEST (LookAndFeel, ComboBoxIsAPlainFilledBoxInEveryState)
{
    Torvel::LookAndFeel lf;
    juce::ComboBox box;
    // This colour differs from the palette's combo box background, so the test proves drawComboBox
    // reads the box's own colour.
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff3d3d3d));
    box.setSize (120, 24);
    for (bool down : { false, true })
    {
        const auto image = paintWith (
            120, 24, [&] (juce::Graphics& g) { lf.drawComboBox (g, 120, 24, down, 96, 0, 24, 24, box); });
        // ASSERT_EQ stops the test at the first wrong pixel rather than logging every one.
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 120; ++x)
                ASSERT_EQ (image.getPixelAt (x, y).getARGB(), 0xff3d3d3du)
                    << x << "," << y << " down " << down;
    }
}

class CornerResizerTest : public ::testing::Test
{
protected:
    juce::Image resizer (int w, int h, bool over, bool dragging)
    {
        return paintWith (w, h, [&] (juce::Graphics& g) { lf.drawCornerResizer (g, w, h, over, dragging); });
    }
    Torvel::LookAndFeel lf;
};

// On a square resizer the six grips fill the lower-right triangle of a 3 x 3 grid; on a wide one
// the grips keep the size the height gives them.
TEST_F (CornerResizerTest, GripsStaySquareOnAWideResizer)
{
    // The cell size for a height of 100 is (100 − 2 × 1.618034) / 3 ≈ 32.25.
    constexpr float phi = 1.618034f;
    const float s = (100.0f - 2.0f * phi) / 3.0f;
    const auto wide = resizer (300, 100, true, false);

    // The top grip of the right column: its painted run across and down.
    const int cx = juce::roundToInt (0.8f * (300.0f - s / 2.0f));
    const int cy = juce::roundToInt (0.8f * (s / 2.0f));
    // Counts the consecutive pixels, starting pixel included, with alpha of at least 128 from (x,
    // y) in steps of (dx, dy). It stops at the image edge or the first fainter pixel.
    auto run = [&] (int x, int y, int dx, int dy)
    {
        int n = 0;
        for (int i = x, j = y; i >= 0 && j >= 0 && i < wide.getWidth() && j < wide.getHeight();
             i += dx, j += dy)
        {
            if (wide.getPixelAt (i, j).getAlpha() < 128)
                break;
            ++n;
        }
        return n;
    };
    // The starting pixel is counted by both opposite runs, hence the − 1.
    const int across = run (cx, cy, 1, 0) + run (cx, cy, -1, 0) - 1;
    const int down = run (cx, cy, 0, 1) + run (cx, cy, 0, -1) - 1;
    // Both extents must be near 0.8 × 32.25 ≈ 25.8, a square grip, although the resizer is three
    // times wider than high.
    EXPECT_NEAR (across, 0.8f * s, 1.5f);
    EXPECT_NEAR (down, 0.8f * s, 1.5f);

    // Nothing in the upper-left triangle of a square resizer.
    const auto square = resizer (60, 60, true, false);
    // The 14 x 14 corner at the origin lies wholly in the upper-left triangle, while the block at
    // (30, 30) holds the middle grip.
    EXPECT_EQ (guitest::countOpaque (square.getClippedImage ({ 0, 0, 14, 14 })), 0);
    EXPECT_GT (guitest::countOpaque (square.getClippedImage ({ 30, 30, 14, 14 })), 0); // the centre grip
}

// Samples a grip pixel at (42, 5) in each state and theme. The dragging colour is the same in both
// themes.
TEST_F (CornerResizerTest, ColourByStateAndTheme)
{
    const auto gripCentre = [this] (bool over, bool dragging)
    { return resizer (60, 60, over, dragging).getPixelAt (42, 5); };
    EXPECT_TRUE (guitest::closeColour (gripCentre (false, false), 0x4ca5a4a4));
    EXPECT_TRUE (guitest::closeColour (gripCentre (true, false), 0xffa5a4a4, 0));
    EXPECT_TRUE (guitest::closeColour (gripCentre (true, true), 0xffed562b, 0));
    // darkTheme is read when painting, so the next resizer already uses the light colours.
    lf.darkTheme = false;
    EXPECT_TRUE (guitest::closeColour (gripCentre (false, false), 0x4c000000, 0));
    EXPECT_TRUE (guitest::closeColour (gripCentre (true, false), 0xff000000, 0));
    EXPECT_TRUE (guitest::closeColour (gripCentre (false, true), 0xffed562b, 0));
}

// The first call fills the cached image, and the second must keep the same pixel buffer rather
// than rebuild it. The painted result shows the body, a dark outline and a shadow below.
TEST (LookAndFeel, CallOutBoxPaintsItsShadowOnceIntoTheBoxImage)
{
    Torvel::LookAndFeel lf;
    juce::Component parent, content;
    parent.setSize (400, 400);
    content.setSize (80, 40);
    // Anchored to a 10 x 10 spot inside a 400 x 400 parent, then resized to 120 x 90 to match the
    // painted images.
    juce::CallOutBox box (content, { 150, 150, 10, 10 }, &parent);
    box.setLookAndFeel (&lf);
    box.setSize (120, 90);
    juce::Path outline;
    // The outline spans (20.5, 20.5) to (100.5, 60.5). Pixel (20, 40) lies on its left edge and
    // (60, 63) just below its bottom.
    outline.addRectangle (20.5f, 20.5f, 80.0f, 40.0f);

    juce::Image cached;
    const auto first = paintWith (
        120, 90, [&] (juce::Graphics& g) { lf.drawCallOutBoxBackground (box, g, outline, cached); });
    ASSERT_TRUE (cached.isValid());
    // Stores the cached bitmap's address; a second call that replaced the image would leave a
    // different address.
    const auto* pixels = juce::Image::BitmapData (cached, juce::Image::BitmapData::readOnly).data;
    paintWith (120, 90, [&] (juce::Graphics& g) { lf.drawCallOutBoxBackground (box, g, outline, cached); });
    EXPECT_EQ (juce::Image::BitmapData (cached, juce::Image::BitmapData::readOnly).data, pixels);

    EXPECT_EQ (first.getPixelAt (60, 40).getARGB(), 0xff171717u) << "body in the popup background";
    EXPECT_EQ (first.getPixelAt (20, 40).getARGB(), 0xff000000u) << "black outline";
    const auto shadow = first.getPixelAt (60, 63);
    EXPECT_GT (shadow.getAlpha(), 20) << "shadow below the box";
    // A red channel of 0 means the shadow has none of the body colour blended into it.
    EXPECT_EQ (shadow.getRed(), 0);
    EXPECT_EQ (first.getPixelAt (2, 2).getAlpha(), 0) << "nothing far outside";
    // Detached before the local look and feel goes out of scope.
    box.setLookAndFeel (nullptr);
}
} // namespace
