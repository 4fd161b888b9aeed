// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/lookandfeel/LookAndFeel.h"

namespace Torvel
{
/** The editors' look-and-feel, one for every open editor of every plug-in instance in the
    process, and the framework's default while it lives: hold it through
    juce::SharedResourcePointer<SharedLookAndFeel>. It goes with the last editor, so closing
    one of two editors never leaves the other's menus, bubbles and call-out boxes drawn by a
    destroyed look-and-feel. */
class SharedLookAndFeel
{
public:
    SharedLookAndFeel();
    ~SharedLookAndFeel();

    Torvel::LookAndFeel& get() noexcept { return lookAndFeel; }

private:
    Torvel::LookAndFeel lookAndFeel;
};
} // namespace Torvel
