// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Torvel
{
/** Lays a combo box over its parent's full width, 3 pixels in from the top and bottom, and its
    arrow buttons (12 pixels wide each, less when room runs out) in the 24 pixels that end
    6 pixels from the right edge. */
void layoutComboWithButtons (juce::ComboBox& box, juce::Button& previous, juce::Button& next);

inline constexpr int comboVerticalInset = 3;
inline constexpr int comboArrowWidth = 12;
inline constexpr int comboArrowsRightMargin = 6;
} // namespace Torvel
