// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace Torvel
{
/** The input menu's padlocks: [0] open, in the theme grey; [1] closed, in the accent. Made when
    the menu is built; the menu takes the icon it shows out of the list. */
class PadlockIcons
{
public:
    PadlockIcons();

    std::array<std::unique_ptr<juce::DrawablePath>, 2> icons;
    const std::array<juce::Colour, 2> colours;
    const std::array<juce::Path, 2> shapes;
};
} // namespace Torvel
