// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/desktop/XInput.h"

#include "tools/desktop/MessagePump.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace desktop::xinput
{
namespace
{
    // Success needs xdotool to start, finish within 20 s and exit with 0; its output is read only
    // to be discarded.
    bool run (juce::StringArray args)
    {
        args.insert (0, "xdotool");
        juce::ChildProcess process;
        if (!process.start (args, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return false;
        process.readAllProcessOutput(); // drained, so that xdotool never blocks on a full pipe
        return process.waitForProcessToFinish (20000) && process.getExitCode() == 0;
    }

    /** What xdotool prints; empty when it fails. */
    juce::String output (juce::StringArray args)
    {
        args.insert (0, "xdotool");
        juce::ChildProcess process;
        if (!process.start (args, juce::ChildProcess::wantStdOut))
            return {};
        const auto text = process.readAllProcessOutput();
        // The text is given only when xdotool exits with 0.
        return process.waitForProcessToFinish (20000) && process.getExitCode() == 0 ? text : juce::String();
    }

    /** The id of a mapped window whose title is exactly the given one; "" when there is none. */
    juce::String windowId (const juce::String& title)
    {
        // Each regex special character is escaped and the pattern anchored, so the title matches
        // literally and whole: "Gain (A)" becomes "^Gain \(A\)$". When several windows match, the
        // first listed is taken.
        juce::String pattern ("^");
        for (auto c : title)
            pattern << (juce::String (".^$*+?()[]{}|\\").containsChar (c) ? "\\" : "")
                    << juce::String::charToString (c);
        pattern << "$";
        return juce::StringArray::fromLines (
            output ({ "search", "--onlyvisible", "--name", pattern }).trim())[0];
    }

    /** Where the pointer is now, in screen pixels; nothing when the display cannot be read. */
    std::optional<juce::Point<int>> pointerPosition()
    {
        // A connection of its own, closed on every return.
        const std::unique_ptr<Display, int (*) (Display*)> display (XOpenDisplay (nullptr), XCloseDisplay);
        if (display == nullptr)
            return std::nullopt;
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int mask = 0;
        // XQueryPointer fails when the pointer is on another screen; the root-relative position is
        // what is returned.
        if (!XQueryPointer (display.get(), DefaultRootWindow (display.get()), &root, &child, &rootX, &rootY,
                            &x, &y, &mask))
            return std::nullopt;
        return juce::Point<int> (rootX, rootY);
    }

    /** A move to p from where the pointer will stand by then (by default, where it is now). */
    void addMove (juce::StringArray& args, juce::Point<int> p, std::optional<juce::Point<int>> from = {})
    {
        // xdotool's --sync waits for the pointer to move, which it never does when it already
        // stands at the target (xdotool then gives up only after about 15 s).
        if ((from.has_value() ? from : pointerPosition()) == p)
            args.addArray ({ "mousemove", juce::String (p.x), juce::String (p.y) });
        else
            args.addArray ({ "mousemove", "--sync", juce::String (p.x), juce::String (p.y) });
    }

    // "ctrl+shift" gives {"ctrl", "shift"}; an empty string gives no keys.
    juce::StringArray modifierKeys (const juce::String& modifiers)
    {
        juce::StringArray keys;
        keys.addTokens (modifiers, "+", "");
        keys.removeEmptyStrings();
        return keys;
    }
} // namespace

juce::Point<int> screenPoint (const juce::Component& component, juce::Point<int> local)
{
    // Local point to logical global point, then to physical pixels, rounded: at scale 2, local
    // (10, 5) in a component at global (100, 50) becomes (220, 110).
    const auto global = component.localPointToGlobal (local.toFloat());
    return juce::Desktop::getInstance().getDisplays().logicalToPhysical (global).roundToInt();
}

juce::Point<int> screenCentre (const juce::Component& component)
{
    return screenPoint (component, component.getLocalBounds().getCentre());
}

bool moveTo (juce::Point<int> screen)
{
    juce::StringArray args;
    addMove (args, screen);
    return run (args);
}

bool parkPointer()
{
    // Two pixels inside the bottom-right corner of the total area of all displays.
    const auto screen = juce::Desktop::getInstance().getDisplays().getTotalBounds (true);
    return moveTo (screen.getBottomRight() - juce::Point<int> (2, 2));
}

// One xdotool run holds move, key presses, clicks and key releases in order; at least one click,
// 60 ms apart.
bool click (juce::Point<int> screen, int button, int clicks, const juce::String& modifiers)
{
    juce::StringArray args;
    addMove (args, screen);
    const auto keys = modifierKeys (modifiers);
    for (const auto& key : keys)
        args.addArray ({ "keydown", key });
    args.addArray ({ "click", "--repeat", juce::String (juce::jmax (1, clicks)), "--delay", "60",
                     juce::String (button) });
    for (const auto& key : keys)
        args.addArray ({ "keyup", key });
    return run (args);
}

// Each attempt double-clicks and then waits up to timeoutMs for done; a click that fails ends at
// once, and zero attempts gives false.
bool doubleClickUntil (juce::Point<int> screen, const std::function<bool()>& done, int attempts,
                       int timeoutMs)
{
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        if (!click (screen, 1, 2))
            return false;
        if (runUntil (done, timeoutMs))
        {
            runFor (150); // the second click's release
            return true;
        }
    }
    return false;
}

bool drag (juce::Point<int> from, juce::Point<int> to, int steps, int button, const juce::String& modifiers)
{
    juce::StringArray args;
    addMove (args, from);
    const auto keys = modifierKeys (modifiers);
    for (const auto& key : keys)
        args.addArray ({ "keydown", key });
    // The 50 ms pause after the press lets it be seen at the start point before any move.
    args.addArray ({ "mousedown", juce::String (button), "sleep", "0.05" });
    // At least one step, so there is no division by zero below.
    steps = juce::jmax (1, steps);
    auto previous = from;
    for (int i = 1; i <= steps; ++i)
    {
        // Evenly spaced points whose last one is exactly to: from (0, 0) to (9, 3) in 3 steps
        // gives (3, 1), (6, 2), (9, 3).
        const auto p = from + ((to - from).toFloat() * ((float) i / (float) steps)).roundToInt();
        // The pointer has not moved yet while the arguments are built, so each step compares with
        // the step before it; a step that rounds onto the same point then goes without --sync.
        addMove (args, p, previous);
        previous = p;
        args.addArray ({ "sleep", "0.01" });
    }
    args.addArray ({ "mouseup", juce::String (button) });
    for (const auto& key : keys)
        args.addArray ({ "keyup", key });
    return run (args);
}

// from() is asked again on each attempt, so each drag starts where the target stands by then.
bool dragUntil (const std::function<juce::Point<int>()>& from, juce::Point<int> offset,
                const std::function<bool()>& done, int attempts, int timeoutMs)
{
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        const auto start = from();
        if (!drag (start, start + offset))
            return false;
        if (runUntil (done, timeoutMs))
            return true;
    }
    return false;
}

bool scroll (juce::Point<int> screen, int notches)
{
    // Zero notches only moves the pointer.
    if (notches == 0)
        return moveTo (screen);
    juce::StringArray args;
    addMove (args, screen);
    // X buttons 4 and 5 are the wheel's up and down; positive notches scroll up, 30 ms apart.
    args.addArray (
        { "click", "--repeat", juce::String (std::abs (notches)), "--delay", "30", notches > 0 ? "4" : "5" });
    return run (args);
}

bool pressKeys (const juce::String& keys)
{
    juce::StringArray args{ "key", "--delay", "30" };
    // Keys are separated by spaces, each passed as one xdotool key, 30 ms apart.
    args.addTokens (keys, " ", "");
    args.removeEmptyStrings();
    return run (args);
}

bool typeText (const juce::String& text)
{
    // The whole text goes as one argument, typed 30 ms per character.
    return run ({ "type", "--delay", "30", text });
}

juce::Rectangle<int> findWindow (const juce::String& title)
{
    // An empty rectangle when no visible window has that exact title.
    const auto id = windowId (title);
    if (id.isEmpty())
        return {};
    juce::StringPairArray values;
    // --shell prints KEY=value lines; a key that is missing reads as 0.
    for (const auto& line : juce::StringArray::fromLines (output ({ "getwindowgeometry", "--shell", id })))
        values.set (line.upToFirstOccurrenceOf ("=", false, false),
                    line.fromFirstOccurrenceOf ("=", false, false));
    return { values["X"].getIntValue(), values["Y"].getIntValue(), values["WIDTH"].getIntValue(),
             values["HEIGHT"].getIntValue() };
}

bool resizeWindow (const juce::String& title, int width, int height)
{
    const auto id = windowId (title);
    // False when no window has the title or xdotool fails.
    return id.isNotEmpty() && run ({ "windowsize", id, juce::String (width), juce::String (height) });
}

juce::String focusedWindowTitle()
{
    // Two chained xdotool commands: the focused window, then its name; empty when either fails.
    return output ({ "getwindowfocus", "getwindowname" }).trim();
}
} // namespace desktop::xinput
