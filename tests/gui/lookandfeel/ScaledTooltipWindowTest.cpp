// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/lookandfeel/ScaledTooltipWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

// The editor's tooltip grows with the editor: at scale 2 the tip and its text are twice their
// size at scale 1, and at scale 1 it is JUCE's own tip.
namespace
{
using Tooltip = Torvel::ScaledTooltipWindow;

const juce::String tip ("Not loaded: file not found");

/** Where the tip's text lies in a picture of the tip: the bounds of the pixels in the text's
    colour. */
juce::Rectangle<int> textBounds (Tooltip::LookAndFeel& look, juce::Rectangle<int> size)
{
    juce::Image image (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
    {
        juce::Graphics g (image);
        look.drawTooltip (g, tip, size.getWidth(), size.getHeight());
    }
    const auto text = look.findColour (juce::TooltipWindow::textColourId);
    const auto background = look.findColour (juce::TooltipWindow::backgroundColourId);
    juce::Rectangle<int> found;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            // Nearer the text's colour than the background's.
            const auto p = image.getPixelAt (x, y);
            const auto distance = [&] (juce::Colour c)
            { return std::abs (p.getRed() - c.getRed()) + std::abs (p.getGreen() - c.getGreen()); };
            if (distance (text) < distance (background))
                found = found.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                        : found.getUnion (juce::Rectangle<int> (x, y, 1, 1));
        }
    return found;
}

TEST (ScaledTooltipWindow, AtScaleTwoTheTipAndItsTextAreTwiceTheirSize)
{
    Tooltip::LookAndFeel look;
    const juce::Rectangle<int> parent (0, 0, 2000, 2000);
    const juce::Point<int> pointer (100, 100);

    look.scale = 1.0f;
    const auto one = look.getTooltipBounds (tip, pointer, parent);
    const auto textOne = textBounds (look, one);
    look.scale = 2.0f;
    const auto two = look.getTooltipBounds (tip, pointer, parent);
    const auto textTwo = textBounds (look, two);

    ASSERT_FALSE (textOne.isEmpty());
    ASSERT_FALSE (textTwo.isEmpty());
    EXPECT_NEAR (two.getWidth(), 2 * one.getWidth(), 2) << one.toString() << " " << two.toString();
    EXPECT_NEAR (two.getHeight(), 2 * one.getHeight(), 2) << one.toString() << " " << two.toString();
    EXPECT_NEAR (textTwo.getWidth(), 2 * textOne.getWidth(), 4)
        << textOne.toString() << " " << textTwo.toString();
    EXPECT_NEAR (textTwo.getHeight(), 2 * textOne.getHeight(), 3)
        << textOne.toString() << " " << textTwo.toString();
    // Beside the pointer, below it and to its right, in the parent's upper left.
    EXPECT_GT (two.getX(), pointer.x);
    EXPECT_GT (two.getY(), pointer.y);
}

TEST (ScaledTooltipWindow, AtScaleOneItIsJucesOwnTip)
{
    Tooltip::LookAndFeel look;
    juce::LookAndFeel_V4 plain;
    const juce::Rectangle<int> parent (0, 0, 1000, 800);
    for (const auto pointer : { juce::Point<int> (50, 40), juce::Point<int> (900, 700) })
        EXPECT_EQ (look.getTooltipBounds (tip, pointer, parent),
                   plain.getTooltipBounds (tip, pointer, parent));
}

TEST (ScaledTooltipWindow, TakesTheScaleGivenAndFallsBackFromNonsense)
{
    juce::Component parent;
    Tooltip window (&parent, 700);
    EXPECT_FLOAT_EQ (window.getScale(), 1.0f);
    window.setScale (2.0f);
    EXPECT_FLOAT_EQ (window.getScale(), 2.0f);
    EXPECT_NE (dynamic_cast<Tooltip::LookAndFeel*> (&window.getLookAndFeel()), nullptr);
    window.setScale (std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ (window.getScale(), 1.0f);
}
} // namespace
