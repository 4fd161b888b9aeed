// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A tool over the editor; a system header written with quotes is not followed.
#include "gui/Knob.h"
#include "juce_core/juce_core.h"
