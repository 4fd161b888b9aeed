// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/MouseEnterParent.h"

namespace Torvel::Mouse
{
EnterParent::Helper::Helper (EnterParent& ownerToTell)
    : owner (ownerToTell)
{
}

// Cancelling the pending update keeps handleAsyncUpdate from running once the tracker is gone, and
// removing the listener stops further events from reaching it.
EnterParent::Helper::~Helper()
{
    cancelPendingUpdate();
    owner.watched.removeMouseListener (this);
}

// Only records the state and schedules one asynchronous update. Several calls before the message
// loop runs collapse into that one update, so an exit from one child followed by an entry into the
// next leaves inside true and nothing is reported.
void EnterParent::Helper::record (const juce::MouseEvent& e, bool nowInside)
{
    owner.inside = nowInside;
    owner.lastEvent.reset();
    owner.lastEvent.emplace (e.getEventRelativeTo (&owner.watched));
    triggerAsyncUpdate();
}

void EnterParent::Helper::mouseEnter (const juce::MouseEvent& e)
{
    record (e, true);
}

void EnterParent::Helper::mouseExit (const juce::MouseEvent& e)
{
    record (e, false);
}

// Reports only when the state differs from the last report, so a tree left and re-entered within
// one message produces no call.
void EnterParent::Helper::handleAsyncUpdate()
{
    if (owner.inside == owner.reportedInside || !owner.lastEvent.has_value())
        return;
    owner.reportedInside = owner.inside;
    if (owner.inside)
        owner.mouseEnterParent (*owner.lastEvent);
    else
        owner.mouseExitParent (*owner.lastEvent);
}

EnterParent::EnterParent (juce::Component& componentToWatch)
    : watched (componentToWatch)
    , helper (*this)
{
    // Passing true delivers the events of every nested child as well as the component's own.
    watched.addMouseListener (&helper, true);
}

EnterParent::~EnterParent() = default;
} // namespace Torvel::Mouse
