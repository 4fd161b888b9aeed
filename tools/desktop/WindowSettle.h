// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace desktop
{
/** Shows a top-level window and runs the message loop until the window manager has framed it
    and its content has the size it had when called (a window manager may move or resize a
    window while it takes it over), then lets it paint. False if that did not happen. */
bool showAndSettle (juce::DocumentWindow& window, juce::Component& content);
} // namespace desktop
