// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>

// Starts the desktop's openers (xdg-open and the like) for the plug-in and its editor.
namespace DetachedProcess
{
#if JUCE_LINUX || JUCE_BSD
/** Starts a program with its arguments (no shell reads them) and returns at once, leaving no
    child of ours behind to be collected: the host never gathers zombies from us. */
juce::Result start (const juce::StringArray& command);
#endif
} // namespace DetachedProcess
