// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DrawnPicture.h"
#include "PaintKit.h"

// The editor's background: the amplifier head's front panel with the print for every control,
// standing on the speaker cabinet, whose grille cloth shows the two speakers faintly. The bars'
// areas at the top and bottom are left dark.
namespace BackgroundPainter
{
DrawnPicture paint (int width, int height);
}
