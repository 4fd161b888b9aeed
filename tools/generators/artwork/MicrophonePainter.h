// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DrawnPicture.h"
#include "PaintKit.h"

// The microphone pad pictures: one of the nine microphones, straight or angled, for side A (drawn
// against the picture's right edge) or side B (against its left edge), on a transparent ground.
// Frame k of n places it k / (n - 1) of the way from the grille to the far position: farther away
// it is drawn smaller and casts a wider, fainter shadow.
namespace MicrophonePainter
{
DrawnPicture paint (int type, bool angled, bool sideA, int width, int frameHeight, int frames);
}
