// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/panels/CabinetPanel.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tools/desktop/FakeEditorInterface.h"
#include "tools/desktop/MessagePump.h"
#include "tools/desktop/XInput.h"

#include <gtest/gtest.h>

#include <memory>

// The hidden cabinet section under a real pointer: it shows while the pointer is over it, stays
// steady while the pointer crosses its controls, and a slider drag keeps it open.
namespace
{
namespace xinput = desktop::xinput;

class CabinetSectionDesktop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_DESKTOP();
        p.cabinetView = false;
        p.set (HostIndex::cabOnA, 1.0f);
        p.set (HostIndex::cabOnB, 1.0f);
        p.set (HostIndex::micMixAB, 0.5f);
        panel = std::make_unique<Torvel::Panel::Cabinet> (p);
        panel->setBounds (40, 60, 588, 90);
        editor.addAndMakeVisible (*panel);
        panel->getContent().addComponentListener (&changes);
        window = std::make_unique<guitest::DesktopWindow> (editor);
        ASSERT_TRUE (window->isSettled());
        leave();
    }
    void TearDown() override
    {
        if (panel != nullptr)
            panel->getContent().removeComponentListener (&changes);
        window.reset();
        panel.reset();
    }
    void leave()
    {
        ASSERT_TRUE (xinput::moveTo (xinput::screenPoint (editor, { 10, 10 })));
        ASSERT_TRUE (desktop::runUntil ([&] { return !panel->getContent().isVisible(); }));
    }
    bool shown() { return panel->getContent().isVisible(); }

    desktop::FakeEditorInterface p;
    controltest::TestEditor editor{ 680, 200 };
    std::unique_ptr<Torvel::Panel::Cabinet> panel;
    std::unique_ptr<guitest::DesktopWindow> window;
    controltest::VisibilityCounter changes;
};

TEST_F (CabinetSectionDesktop, HoveringShowsTheHiddenSectionWithoutFlickerAndLeavingHidesIt)
{
    ASSERT_TRUE (xinput::moveTo (xinput::screenPoint (*panel, { 150, 15 }))); // side A's cabinet list
    ASSERT_TRUE (desktop::runUntil ([&] { return shown(); }));

    const int before = changes.changes;
    for (auto point : { juce::Point<int> (150, 45), juce::Point<int> (294, 15), juce::Point<int> (450, 45),
                        juce::Point<int> (294, 75), juce::Point<int> (20, 20) })
    {
        ASSERT_TRUE (xinput::moveTo (xinput::screenPoint (*panel, point)));
        desktop::runFor (60);
    }
    EXPECT_TRUE (shown());
    EXPECT_EQ (changes.changes, before);

    ASSERT_TRUE (xinput::moveTo (xinput::screenPoint (editor, { 10, 180 })));
    ASSERT_TRUE (desktop::runUntil ([&] { return !shown(); }));
    EXPECT_FALSE (p.cabinetView);
}

TEST_F (CabinetSectionDesktop, ADragKeepsTheSectionOpenUntilThePointerHasLeft)
{
    auto& mix = panel->getMixSlider().getSlider();
    ASSERT_TRUE (xinput::moveTo (xinput::screenPoint (*panel, { 294, 70 })));
    ASSERT_TRUE (desktop::runUntil ([&] { return shown() && mix.isShowing(); }));

    // A drag along the mix slider that ends on it: the section stays open after the release,
    // the view stays off, and the next exit hides it.
    const auto thumb = xinput::screenPoint (mix, { mix.getWidth() / 2, mix.getHeight() / 2 });
    ASSERT_TRUE (xinput::drag (thumb, thumb + juce::Point<int> (60, 0), 8));
    ASSERT_TRUE (desktop::runUntil ([&] { return p.values[HostIndex::micMixAB] > 0.55f; }));
    desktop::runFor (100);
    EXPECT_FALSE (p.cabinetView);
    EXPECT_FALSE (panel->isTemporarilyShown());
    EXPECT_TRUE (shown());
    ASSERT_TRUE (xinput::moveTo (xinput::screenPoint (editor, { 10, 180 })));
    ASSERT_TRUE (desktop::runUntil ([&] { return !shown(); }));

    // A drag that carries the pointer out of the section: open all the way, hidden on release.
    ASSERT_TRUE (xinput::moveTo (xinput::screenPoint (*panel, { 294, 70 })));
    ASSERT_TRUE (desktop::runUntil ([&] { return shown() && mix.isShowing(); }));
    const auto from = xinput::screenPoint (mix, { mix.getWidth() / 2, mix.getHeight() / 2 });
    ASSERT_TRUE (xinput::drag (from, from + juce::Point<int> (0, 80), 8));
    ASSERT_TRUE (desktop::runUntil ([&] { return !shown(); }));
    EXPECT_FALSE (p.cabinetView);
    EXPECT_FALSE (panel->getButton (0).getToggleState());
}
} // namespace
