// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/RepaintFallback.h"

#include <utility>

RepaintFallback::RepaintFallback (juce::Component& watchedWindow)
    : window (watchedWindow)
    , blanks (&watchedWindow, [this] { blankSinceLastTick = true; })
{
    // Displays refresh at 30 Hz or faster, so a tick without a blank means none are coming.
    startTimerHz (ticksPerSecond);
}

void RepaintFallback::timerCallback()
{
    if (std::exchange (blankSinceLastTick, false) || window.getPeer() == nullptr)
    {
        ticksWithoutBlank = 0;
        return;
    }
    // One quiet tick can be the two timers' order on a busy message thread; two are not.
    if (++ticksWithoutBlank < quietTicksBeforeFlushing)
        return;
    // Pop-up menus and call-out boxes are windows of their own, held up the same way.
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (auto* peer = juce::ComponentPeer::getPeer (i))
            peer->performAnyPendingRepaintsNow();
    ++flushCount;
}
