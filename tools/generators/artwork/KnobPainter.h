// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DrawnPicture.h"
#include "PaintKit.h"

// The amplifier's knobs: black knurled knobs with a chrome ring and a cream pointer, seen from
// the front and lit from the upper left. Frame k of n turns the pointer (and the knurling with it)
// to k / (n - 1) of the sweep; the shadow, gloss and rim stay where the light puts them.
namespace KnobPainter
{
DrawnPicture paint (int frameWidth, int frameHeight, int frames);
}
