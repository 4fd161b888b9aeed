// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/MouseEnterParent.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tools/desktop/MessagePump.h"

#include <gtest/gtest.h>

#include <memory>

// The enter-parent tracker: one report per crossing of the tree's outline, none for moves
// inside it, none once the watched component is gone.
namespace
{
struct Panel : juce::Component, Torvel::Mouse::EnterParent
{
    explicit Panel (juce::StringArray& log)
        : Torvel::Mouse::EnterParent (static_cast<juce::Component&> (*this))
        , reports (log)
    {
        setSize (200, 100);
        a.setBounds (10, 10, 50, 50);
        b.setBounds (100, 10, 50, 50);
        addAndMakeVisible (a);
        addAndMakeVisible (b);
    }
    void mouseEnterParent (const juce::MouseEvent& e) override
    {
        reports.add ("enter " + e.getPosition().toString());
    }
    void mouseExitParent (const juce::MouseEvent& e) override
    {
        reports.add ("exit " + e.getPosition().toString());
    }

    juce::Component a, b;
    juce::StringArray& reports;
};

class EnterParentTracker : public ::testing::Test
{
protected:
    void enter (juce::Component& c, float x, float y)
    {
        panel->getHelper().mouseEnter (controltest::mouseEvent (c, { x, y }));
    }
    void exit (juce::Component& c, float x, float y)
    {
        panel->getHelper().mouseExit (controltest::mouseEvent (c, { x, y }));
    }
    /** Lets every posted update run (a marker posted after them arrives last). */
    static void settle()
    {
        bool marker = false;
        juce::MessageManager::callAsync ([&] { marker = true; });
        ASSERT_TRUE (desktop::runUntil ([&] { return marker; }));
    }

    juce::StringArray reports;
    std::unique_ptr<Panel> panel = std::make_unique<Panel> (reports);
};

TEST_F (EnterParentTracker, ReportsArrivalAndDepartureOnceWithTheLatestPosition)
{
    enter (*panel, 5, 5);
    exit (*panel, 12, 12);
    enter (panel->a, 2, 3); // arrived from the panel's own area onto a child: in the panel at (12, 13)
    settle();
    EXPECT_EQ (reports, juce::StringArray ("enter 12, 13"));

    exit (panel->a, 60, 10);
    settle();
    EXPECT_EQ (reports, juce::StringArray ("enter 12, 13", "exit 70, 20"));
}

TEST_F (EnterParentTracker, MovesInsideTheTreeReportNothing)
{
    enter (*panel, 5, 5);
    settle();
    reports.clear();
    exit (panel->a, 55, 5);
    enter (panel->b, 1, 1);
    exit (panel->b, -3, 5);
    enter (*panel, 97, 15);
    settle();
    EXPECT_TRUE (reports.isEmpty());
}

TEST_F (EnterParentTracker, EnteringAndLeavingBeforeTheUpdateReportsNothing)
{
    exit (*panel, 1, 1); // the first report can only be an entry
    settle();
    enter (*panel, 5, 5);
    exit (*panel, -5, 5);
    settle();
    EXPECT_TRUE (reports.isEmpty());
}

TEST_F (EnterParentTracker, DestroyedWithAnUpdatePendingReportsNothing)
{
    enter (*panel, 5, 5);
    ASSERT_TRUE (panel->getHelper().isUpdatePending());
    panel.reset();
    settle();
    EXPECT_TRUE (reports.isEmpty());
}
} // namespace
