// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/desktop/WindowSettle.h"

#include "tools/desktop/MessagePump.h"

namespace desktop
{
bool showAndSettle (juce::DocumentWindow& window, juce::Component& content)
{
    // JUCE creates its X windows at 1 x 1 pixels and resizes them after mapping; a window
    // manager that takes the window over in between can send that first size back, which the
    // window then takes as a resize by the user (to its smallest size). So the size is asked
    // for again until the window is framed and has kept the right size for a while.
    const auto wanted = content.getLocalBounds();
    window.setVisible (true);
    int steadyChecks = 0;
    const bool ok = runUntil (
        [&]
        {
            auto* peer = window.getPeer();
            const auto frame =
                peer != nullptr ? peer->getFrameSizeIfPresent() : juce::ComponentPeer::OptionalBorderSize();
            if (!window.isShowing() || !frame || frame->getTop() <= 0)
                return false;
            if (content.getLocalBounds() != wanted)
            {
                window.setContentComponentSize (wanted.getWidth(), wanted.getHeight());
                steadyChecks = 0;
                return false;
            }
            runFor (50);
            return ++steadyChecks >= 6;
        });
    window.toFront (true);
    runFor (200);
    return ok && content.getLocalBounds() == wanted;
}
} // namespace desktop
