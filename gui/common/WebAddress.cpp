// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/WebAddress.h"

#include "gui/editor/SystemOpener.h"

namespace Torvel
{
// Three checks in turn: the scheme, each character, then the host; any failure refuses the
// address.
bool isOpenableWebAddress (const juce::String& address)
{
    if (!(address.startsWithIgnoreCase ("https://") || address.startsWithIgnoreCase ("http://")))
        return false;
    // Spaces, control characters below a space and DEL all refuse the address, so no blank or line
    // break reaches the browser.
    for (auto c : address)
        if (c <= ' ' || c == 0x7f)
            return false;
    return juce::URL (address).getDomain().isNotEmpty();
}

bool openWebAddress (const juce::String& address)
{
    // The opener is called only after the check passes; an empty result from it counts as started.
    return isOpenableWebAddress (address) && SystemOpener::open (address).isEmpty();
}
} // namespace Torvel
