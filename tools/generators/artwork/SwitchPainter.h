// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DrawnPicture.h"
#include "PaintKit.h"

#include <array>

// Chrome toggle switches with their lamps, and the graphic EQ's fader frames. Lamps light only
// in the amp-on pictures; the amp-off pictures show the same levers with dark glass.
namespace SwitchPainter
{
// The power switch: frame 0 lever down and jewel dark, frame 1 lever up and jewel lit.
DrawnPicture paintPower (int width, int frameHeight);

// A small on/off toggle with its lamp above: frame 0 down, frame 1 up (lamp lit when ampOn).
DrawnPicture paintToggle (int width, int frameHeight, bool ampOn);

// A three-way selector (up, centre, down) with a lamp and a printed label per position. Frame k
// sets the lever to position k and lights lamp k in lampColours[k] (none when lit is false).
DrawnPicture paintSelector (int width, int frameHeight, const std::array<const char*, 3>& labels,
                            const std::array<juce::Colour, 3>& lampColours, bool lit);

// A fader: frame k of n has the cap at k / (n - 1) of its travel, from the bottom up.
DrawnPicture paintFader (int width, int frameHeight, int frames);
} // namespace SwitchPainter
