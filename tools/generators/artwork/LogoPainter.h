// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DrawnPicture.h"
#include "PaintKit.h"

// The About box's animated logo: the maker's mark draws itself in, then the names appear; the
// last frame is the finished logo, which the box holds.
namespace LogoPainter
{
DrawnPicture paint (int size, int frameHeight, int frames);
}
