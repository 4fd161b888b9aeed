// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Real pointer and keyboard input through xdotool: the X server delivers the events to the
// window under the pointer, exactly as it does a user's. Positions are screen pixels; the
// helpers return false when xdotool fails. Each call returns once the events are sent; run
// the message loop (MessagePump.h) until the window has handled them.
namespace desktop::xinput
{
/** The screen pixel of a point in a component's own coordinates. */
juce::Point<int> screenPoint (const juce::Component& component, juce::Point<int> local);
/** The screen pixel at the centre of a component. */
juce::Point<int> screenCentre (const juce::Component& component);

bool moveTo (juce::Point<int> screen);
/** Moves the pointer to the screen's bottom-right corner, off the windows, so that nothing
    shows a hover state by accident. */
bool parkPointer();
/** Clicks (clicks 2 is a double click) with a button (1 left, 2 middle, 3 right) while holding
    the modifier keys given as xdotool names ("shift", "alt", "ctrl"), separated by "+". */
bool click (juce::Point<int> screen, int button = 1, int clicks = 1, const juce::String& modifiers = {});
/** Double clicks until done() holds, at most attempts times, each given up to timeoutMs.
    On a loaded machine xdotool can be held up between the two clicks for longer than the
    double-click time, and the window then sees two single clicks: a test of what a double
    click does uses this, not click(), and returns once the trailing release is handled. */
bool doubleClickUntil (juce::Point<int> screen, const std::function<bool()>& done, int attempts = 4,
                       int timeoutMs = 5000);
/** Presses at one point, moves to the other in steps, and releases there. */
bool drag (juce::Point<int> from, juce::Point<int> to, int steps = 12, int button = 1,
           const juce::String& modifiers = {});
/** Drags until done() holds, at most attempts times, each given up to timeoutMs; from() gives
    each attempt's starting point afresh. On a loaded machine a press can land before the
    window has settled where the test measured it, and the drag then moves nothing. */
bool dragUntil (const std::function<juce::Point<int>()>& from, juce::Point<int> offset,
                const std::function<bool()>& done, int attempts = 3, int timeoutMs = 10000);
/** Wheel turns at a point: positive up, negative down. */
bool scroll (juce::Point<int> screen, int notches);
/** Keys in xdotool's names ("Return", "ctrl+z"), separated by blanks. */
bool pressKeys (const juce::String& keys);
bool typeText (const juce::String& text);

/** The screen area of a mapped window whose title is exactly the given one (a window another
    build of JUCE shows, such as a hosted plug-in's dialog); an empty rectangle when there is
    none. */
juce::Rectangle<int> findWindow (const juce::String& title);
/** Asks for a new size of the mapped window with this title, as another client may: the window
    manager decides, and the window hears of it as of any resize from outside. */
bool resizeWindow (const juce::String& title, int width, int height);
/** The title of the window that has the keyboard focus ("" when none can be read). */
juce::String focusedWindowTitle();
} // namespace desktop::xinput
