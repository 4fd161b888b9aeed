// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A shared mechanism reaching up into the signal processing through a relative path: the
// include check must reject it.
#include "../Mixer.h"
