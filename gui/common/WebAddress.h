// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>

namespace Torvel
{
/** True for an address the editor may hand to the browser: http or https, a host name, and no
    blanks or control characters. */
bool isOpenableWebAddress (const juce::String& address);

/** Opens a web address in the user's browser through the system opener (on Linux xdg-open
    with the address as its one argument: no shell reads it, unlike JUCE's own launcher, which
    builds a shell command line). Only addresses that pass isOpenableWebAddress are opened.
    False when nothing was started. */
bool openWebAddress (const juce::String& address);
} // namespace Torvel
