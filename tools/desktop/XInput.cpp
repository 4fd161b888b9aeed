#include "tools/desktop/XInput.h"

#include <cstdlib>

namespace desktop::xinput
{
namespace
{
    bool run (juce::StringArray args)
    {
        args.insert (0, "xdotool");
        juce::ChildProcess process;
        if (!process.start (args, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return false;
        process.readAllProcessOutput(); // drained, so that xdotool never blocks on a full pipe
        return process.waitForProcessToFinish (20000) && process.getExitCode() == 0;
    }

    void addMove (juce::StringArray& args, juce::Point<int> p)
    {
        args.addArray ({ "mousemove", "--sync", juce::String (p.x), juce::String (p.y) });
    }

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

bool drag (juce::Point<int> from, juce::Point<int> to, int steps, int button, const juce::String& modifiers)
{
    juce::StringArray args;
    addMove (args, from);
    const auto keys = modifierKeys (modifiers);
    for (const auto& key : keys)
        args.addArray ({ "keydown", key });
    args.addArray ({ "mousedown", juce::String (button), "sleep", "0.05" });
    steps = juce::jmax (1, steps);
    for (int i = 1; i <= steps; ++i)
    {
        const auto p = from + ((to - from).toFloat() * ((float) i / (float) steps)).roundToInt();
        addMove (args, p);
        args.addArray ({ "sleep", "0.01" });
    }
    args.addArray ({ "mouseup", juce::String (button) });
    for (const auto& key : keys)
        args.addArray ({ "keyup", key });
    return run (args);
}

bool scroll (juce::Point<int> screen, int notches)
{
    if (notches == 0)
        return moveTo (screen);
    juce::StringArray args;
    addMove (args, screen);
    args.addArray (
        { "click", "--repeat", juce::String (std::abs (notches)), "--delay", "30", notches > 0 ? "4" : "5" });
    return run (args);
}

bool pressKeys (const juce::String& keys)
{
    juce::StringArray args{ "key", "--delay", "30" };
    args.addTokens (keys, " ", "");
    args.removeEmptyStrings();
    return run (args);
}

bool typeText (const juce::String& text)
{
    return run ({ "type", "--delay", "30", text });
}
} // namespace desktop::xinput
