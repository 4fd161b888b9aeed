// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Torvel
{
/** Two colours between a base and an accent that cross over as a position moves from 0 to 1:
    colour 0 goes from the base towards the accent as x^k, colour 1 the other way as (1 − x)^k,
    with k = ln (floor) / ln (0.5), so both stand at the floor's share of the accent at x = 0.5
    and change slowly around the middle. */
class CrossfadeColours
{
public:
    CrossfadeColours (juce::Colour base, juce::Colour accent, float floor);

    void update (float x);

    juce::Colour colour0;
    juce::Colour colour1;

private:
    juce::Colour base, accent;
    float floor;
};
} // namespace Torvel
