#pragma once

#include <juce_core/juce_core.h>

namespace Torvel
{
/** True for an address the editor may hand to the browser: http or https, a host name, and no
    blanks or control characters. */
bool isOpenableWebAddress (const juce::String& address);

/** Opens a web address in the user's browser. Only addresses that pass isOpenableWebAddress
    are opened. On Linux the address goes to xdg-open as one argument, with no shell in
    between (JUCE's own launcher builds a shell command line from it); elsewhere the system's
    launcher takes it directly. False when nothing was started. */
bool openWebAddress (const juce::String& address);
} // namespace Torvel
