// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/SystemOpener.h"

#include "plugin/presets/DesktopOpener.h"
#include "plugin/presets/DetachedProcess.h"

namespace Torvel::SystemOpener
{
juce::StringArray commandFor (const juce::String& target)
{
#if JUCE_LINUX || JUCE_BSD
    return { "xdg-open", target };
#else
    juce::ignoreUnused (target);
    return {};
#endif
}

juce::String open (const juce::String& target)
{
    if (target.isEmpty())
        return "Nothing to open.";
#if JUCE_LINUX || JUCE_BSD
    // Started detached: nothing is left for the host to collect once xdg-open ends.
    if (DetachedProcess::start (commandFor (target)).failed())
        return "Could not start xdg-open to open " + target
               + ". Please install xdg-utils or open it yourself.";
    return {};
#else
    // A web address (http or https only) goes to the browser; anything else must be a full
    // path of a document or folder, opened by the desktop without a shell reading it.
    if (target.containsChar (':') && !juce::File::isAbsolutePath (target))
    {
        const auto opened = DesktopOpener::openWebAddress (target);
        return opened.wasOk() ? juce::String() : "Could not open " + target;
    }
    if (!juce::File::isAbsolutePath (target))
        return "Could not open " + target;
    const auto opened = DesktopOpener::open (juce::File (target));
    return opened.wasOk() ? juce::String() : "Could not open " + target + ": " + opened.getErrorMessage();
#endif
}
} // namespace Torvel::SystemOpener
