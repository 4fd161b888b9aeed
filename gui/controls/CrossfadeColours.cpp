// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/CrossfadeColours.h"

#include <cmath>

namespace Torvel
{
namespace
{
    // A share of the accent, 0..1; NaN (from a position that is no number) counts as 0.
    float share (float proportion, float k)
    {
        const float p = std::pow (juce::jlimit (0.0f, 1.0f, proportion), k);
        return p > 0.0f ? juce::jmin (1.0f, p) : 0.0f;
    }
} // namespace

CrossfadeColours::CrossfadeColours (juce::Colour baseColour, juce::Colour accentColour, float floorShare)
    : colour0 (juce::Colours::transparentBlack)
    , colour1 (juce::Colours::transparentBlack)
    , base (baseColour)
    , accent (accentColour)
    , floor (floorShare)
{
}

void CrossfadeColours::update (float x)
{
    const float k = std::log (floor) / std::log (0.5f);
    colour0 = base.interpolatedWith (accent, share (x, k));
    colour1 = base.interpolatedWith (accent, share (1.0f - x, k));
}
} // namespace Torvel
