// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/Meter.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// The level meter: which bars light at which level, and levels that are no numbers.
namespace
{
// At 58 × 30 the bars are drawn at their own size: bar i crosses y = 15 around x = 7.77 +
// 4.72 (i − 1).
juce::Colour barPixel (const juce::Image& image, int bar)
{
    return image.getPixelAt ((int) std::lround (7.77 + 4.7178 * (bar - 1)), 15);
}

TEST (LevelMeter, LightsBarsUpToTheLevel)
{
    const struct
    {
        float level;
        int lit;       // bars lit 1..lit
        bool backdrop; // the dim bars drawn
    } cases[] = { { 0.35f, 3, true },   { 1.0f, 10, true }, { 1.25f, 10, true }, { -0.05f, 0, true },
                  { -0.15f, 0, false }, { 0.0f, 0, true },  { 0.69f, 6, true },  { 0.7f, 7, true } };
    for (const auto& c : cases)
    {
        Torvel::Meter meter;
        meter.setSize (58, 30);
        meter.setLevel (c.level);
        const auto image = guitest::paintComponent (meter);
        if (!c.backdrop)
        {
            EXPECT_EQ (guitest::countOpaque (image), 0) << c.level;
            continue;
        }
        for (int bar = 1; bar <= 10; ++bar)
        {
            const auto pixel = barPixel (image, bar);
            if (bar <= c.lit)
            {
                const juce::uint32 colour = bar <= 6 ? 0xff6fbe44 : (bar <= 9 ? 0xfffed402 : 0xffc72026);
                EXPECT_TRUE (guitest::closeColour (pixel, colour, 3)) << c.level << " bar " << bar;
            }
            else
            {
                EXPECT_NEAR (pixel.getAlpha(), 20, 2) << c.level << " bar " << bar; // grey at 0.08
            }
        }
    }
}

// Converting NaN or infinity to an integer is undefined: such a level reads as silence, and
// huge levels keep to the scale.
TEST (LevelMeter, LevelsThatAreNoNumbers)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float level;
        int expected;
    } cases[] = { { std::numeric_limits<float>::quiet_NaN(), 0 },
                  { inf, 0 },
                  { -inf, 0 },
                  { 3.0e38f, 10 },
                  { -3.0e38f, -1 },
                  { 0.35f, 3 },
                  { -0.15f, -1 },
                  { 0.999f, 9 } };
    for (const auto& c : cases)
    {
        Torvel::Meter meter;
        meter.setLevel (c.level);
        EXPECT_EQ (meter.getLevel(), c.expected) << c.level;
    }
}
} // namespace
