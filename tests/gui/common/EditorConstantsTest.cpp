// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/EditorConstants.h"
#include "gui/common/UnusedConstants.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
namespace k = shared::editor;

TEST (EditorConstants, TextsAndNames)
{
    // EXPECT_STREQ compares the characters, not the pointers.
    const std::pair<const char*, const char*> texts[] = {
        { k::topPanelName, "TOP" },
        { k::cabinetPanelName, "CABINET" },
        { k::bottomPanelName, "BOTTOM" },
        { k::gateCaption, "GATE" },
        { k::filterCaption, "FILTER" },
        { k::limiterCaption, "LIMITER" },
        { k::impulseChooserTitle, "Select Impulse Response to load" },
        { k::developedByText, "Developed by :" },
        { k::oversamplingMenu.name, "OVERSAMPLING" },
        { k::svgPath, "path" },
        { k::svgGroup, "g" },
        { k::svgViewBox, "viewBox" },
    };
    for (const auto& [value, expected] : texts)
        EXPECT_STREQ (value, expected);

    // toStringArray turns each fixed table into a juce::StringArray in table order.
    EXPECT_EQ (k::toStringArray (k::impulseListTexts),
               juce::StringArray ("Impulse Response", "Load Impulse Response"));
    EXPECT_EQ (k::toStringArray (k::outClipTexts), juce::StringArray ("OUT", "CLIP"));
    EXPECT_EQ (k::toStringArray (k::panSideTexts), juce::StringArray ("L", "R", "CENTER"));
    EXPECT_EQ (k::toStringArray (k::oversamplingMenu.items), juce::StringArray ("OFF", "2x", "4x", "8x"));
}

TEST (EditorConstants, SliderLabelSetsByKind)
{
    // Each kind has its own label count, with empty strings for the unnamed slots; kinds outside 0
    // to 2 give an empty array.
    EXPECT_EQ (k::sliderLabelSet (0), juce::StringArray ("VOL", ""));
    EXPECT_EQ (k::sliderLabelSet (1), juce::StringArray ("PAN", "", ""));
    EXPECT_EQ (k::sliderLabelSet (2), juce::StringArray ("A", "B", "MIX", "", ""));
    EXPECT_TRUE (k::sliderLabelSet (3).isEmpty());
    EXPECT_TRUE (k::sliderLabelSet (-1).isEmpty());
}

TEST (EditorConstants, MenuLookupsFindItemsByText)
{
    // Lookup is by exact item text; a text not in the menu gives -1.
    EXPECT_EQ (k::oversamplingMenu.indexOfItem ("OFF"), 0);
    EXPECT_EQ (k::oversamplingMenu.indexOfItem ("8x"), 3);
    EXPECT_EQ (k::oversamplingMenu.indexOfItem ("1x"), -1);
    // The quality menu holds "1x", unlike the oversampling menu, and it comes first.
    EXPECT_EQ (k::unused::qualityMenu.indexOfItem ("1x"), 0);
    EXPECT_EQ (k::unused::channelIndexForName ("A"), 0);
    EXPECT_EQ (k::unused::channelIndexForName ("B"), 1);
    EXPECT_EQ (k::unused::channelIndexForName ("C"), -1);
    // Positions follow the table order, from "ENORMOUS" at 0 to "MINI" at 4; an unknown name gives
    // -1.
    EXPECT_EQ (k::unused::SizeNameTable::positionOf ("ENORMOUS"), 0);
    EXPECT_EQ (k::unused::SizeNameTable::positionOf ("MINI"), 4);
    EXPECT_EQ (k::unused::SizeNameTable::positionOf ("XS"), -1);
}

// The text boxes filter typed characters through these sets.
TEST (EditorConstants, NumberCharacterSets)
{
    const juce::String digits (k::digitCharacters), unsignedSet (k::unsignedNumberCharacters),
        signedSet (k::signedNumberCharacters);
    EXPECT_TRUE (juce::String ("0123456789").containsOnly (digits));
    EXPECT_FALSE (digits.containsAnyOf ("-."));
    EXPECT_TRUE (unsignedSet.containsChar ('.'));
    EXPECT_FALSE (unsignedSet.containsChar ('-'));
    EXPECT_TRUE (signedSet.containsChar ('-'));
    // The order matters too: the signed set is the digits followed by '-' and then '.'.
    EXPECT_EQ (signedSet, digits + "-.");
    // So the unsigned set is the digits followed by '.'.
    EXPECT_EQ (unsignedSet, signedSet.removeCharacters ("-"));
}

// The derived colours are written out as numbers; they must be what JUCE's arithmetic gives.
TEST (EditorConstants, ThemeColoursFollowTheirDerivations)
{
    // The stored ARGB words must match JUCE's arithmetic; 0.1 × 255 = 25.5 comes out as alpha
    // 0x1a, or 26.
    EXPECT_EQ (k::themeGreyFaint.argb, k::themeGrey.colour().withAlpha (0.1f).getARGB());
    EXPECT_EQ (k::themeGreyFaint.colour().getAlpha(), 0x1a);
    // Brightening the theme black by 0.1 gives the grey 0x17 on each channel.
    EXPECT_EQ (k::themeBlackLift.argb, k::themeBlack.colour().brighter (0.1f).getARGB());
    EXPECT_EQ (k::themeBlackLift.colour().getRed(), 0x17);
    EXPECT_EQ (k::themeBlackLift.colour().getGreen(), 0x17);
    EXPECT_EQ (k::themeBlackLift.colour().getBlue(), 0x17);
    // The theme names and the older grey and black names share the same values.
    EXPECT_EQ (k::themeGrey.argb, k::textGrey.argb);
    EXPECT_EQ (k::themeBlack.argb, k::panelBlack.argb);
    EXPECT_EQ (juce::Colour (k::themeAccent), juce::Colour (0xffed562b));
}

TEST (EditorConstants, MeterShapes)
{
    // Shape 0 is grey, shapes 1 to 6 green, 7 to 9 yellow and 10 red.
    const juce::Colour expected[k::numMeterShapes] = { k::themeGrey,   k::meterGreen,  k::meterGreen,
                                                       k::meterGreen,  k::meterGreen,  k::meterGreen,
                                                       k::meterGreen,  k::meterYellow, k::meterYellow,
                                                       k::meterYellow, k::meterRed };
    for (int i = 0; i < k::numMeterShapes; ++i)
        EXPECT_EQ (k::meterBarColours[(size_t) i].colour(), expected[i]) << "shape " << i;

    // Each bar: a slanted parallelogram 16 high and about 7.5 wide; shape 0 covers them all.
    float previousLeft = 0.0f;
    for (int bar = 1; bar <= k::numMeterBars; ++bar)
    {
        const auto bounds = k::meterBarPath (bar).getBounds();
        EXPECT_FLOAT_EQ (bounds.getY(), 7.0f) << "bar " << bar;
        EXPECT_FLOAT_EQ (bounds.getHeight(), 16.0f) << "bar " << bar;
        EXPECT_NEAR (bounds.getWidth(), 7.55f, 0.02f) << "bar " << bar;
        // Each bar's left edge lies right of the previous one, so the bars run left to right.
        EXPECT_GT (bounds.getX(), previousLeft);
        previousLeft = bounds.getX();
    }
    // Shape 0 is one outline spanning x 4 to 54 and y 7 to 23, behind every bar.
    EXPECT_EQ (k::meterBarPath (0).getBounds(), juce::Rectangle<float> (4.0f, 7.0f, 50.0f, 16.0f));
    EXPECT_TRUE (k::meterBarPath (0).contains (k::meterBarPath (5).getBounds().getCentre()));
    // Index 11 gives an empty path rather than failing.
    EXPECT_TRUE (k::meterBarPath (11).isEmpty());
    // The same address on each call shows the path is stored and returned by reference.
    EXPECT_EQ (&k::meterBarPath (3), &k::meterBarPath (3)); // made once
}

TEST (EditorConstants, LayoutRectangles)
{
    EXPECT_EQ (k::topBarRects[0].rectangle(), juce::Rectangle<int> (0, 0, 650, 30));
    EXPECT_EQ (k::topBarRects[1].rectangle(), juce::Rectangle<int> (197, 3, 256, 24));
}

// The About box scrambles each name into the next one character by character, which needs
// every next name to be at most one character longer than the current one.
TEST (EditorConstants, CreditNamesSuitTheScrambledText)
{
    const auto& names = k::creditNameArray();
    ASSERT_EQ (names.size(), 15);
    // The array is built once; each call returns the same object.
    EXPECT_EQ (&names, &k::creditNameArray());
    for (int i = 0; i < names.size(); ++i)
    {
        const auto& name = names[i];
        // The modulo wraps the last name round to the first, so the cycle also closes from the
        // end.
        const auto& next = names[(i + 1) % names.size()];
        EXPECT_FALSE (name.isEmpty());
        // Only letters, space, dot and hyphen are allowed.
        EXPECT_TRUE (name.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz .-")) << name;
        EXPECT_LE (next.length(), name.length() + 1) << name << " -> " << next;
    }
}
} // namespace
