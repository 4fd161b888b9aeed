// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace Torvel::Mouse
{
/** Tells a component, once per crossing, when the pointer arrives on it or any of its
    descendants and when it has left the whole tree. JUCE reports an exit and an entry for every
    component the pointer crosses; the exit from one member of the tree and the entry into the
    next arrive together, so a report that waits for the message loop finds nothing changed.
    Add it after juce::Component among the bases and watch the component itself, so the tracker
    is gone before the component it watches. */
class EnterParent
{
public:
    /** Registered with the watched component for the events of all its nested children. */
    class Helper : public juce::MouseListener, public juce::AsyncUpdater
    {
    public:
        explicit Helper (EnterParent& owner);
        ~Helper() override;

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void handleAsyncUpdate() override;

    private:
        void record (const juce::MouseEvent& e, bool nowInside);

        EnterParent& owner;
    };

    explicit EnterParent (juce::Component& watched);
    virtual ~EnterParent();

    /** The pointer arrived from outside; the event is the latest one, in the watched component's
        coordinates. */
    virtual void mouseEnterParent (const juce::MouseEvent&) {}
    /** The pointer left the whole tree. */
    virtual void mouseExitParent (const juce::MouseEvent&) {}

    /** The listener registered with the watched component. */
    Helper& getHelper() noexcept { return helper; }

private:
    juce::Component& watched;
    bool reportedInside = false;
    bool inside = false;
    std::optional<juce::MouseEvent> lastEvent;
    Helper helper;
};
} // namespace Torvel::Mouse
