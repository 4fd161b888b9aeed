// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/HostedEditor.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/PrivateHome.h"
#include "tools/desktop/XInput.h"

#include <gtest/gtest.h>

#include <utility>

// The VST3 and the LV2 side by side in one host process, as a DAW with one on each track has
// them: the second editor opens while the first stays open, and both go on answering. Each
// binary carries its own copy of JUCE; a copy that reached the other binary's code would mix
// the two plug-ins' objects and crash.
namespace
{
namespace xinput = desktop::xinput;

class BothFormatsDesktop : public ::testing::TestWithParam<std::pair<const char*, const char*>>
{
};

/** Clicks the top bar's on/off button (x 618..648, y 0..30 at 650 x 650) and waits for the
    host to see the plug-in switched off. */
void expectBypassClickReachesHost (HostedEditor& hosted)
{
    ASSERT_NEAR (hosted.parameter ("onBypass"), 1.0f, 1.0e-4f);
    ASSERT_TRUE (xinput::click (hosted.screenPoint ({ 633, 15 })));
    EXPECT_TRUE (hosted.waitForParameter ("onBypass", [] (float v) { return v < 0.5f; }))
        << hosted.parameter ("onBypass");
}

TEST_P (BothFormatsDesktop, EditorsOpenOneAfterTheOther)
{
    REQUIRE_DESKTOP();
    const PrivateHome home; // the editors install their presets there
    const auto [firstFormat, secondFormat] = GetParam();

    auto first = std::make_unique<HostedEditor> (firstFormat, 650, 650);
    ASSERT_TRUE (first->isOpen()) << firstFormat << ": " << first->error;
    expectBypassClickReachesHost (*first);

    auto second = std::make_unique<HostedEditor> (secondFormat, 650, 650);
    ASSERT_TRUE (second->isOpen()) << secondFormat << ": " << second->error;
    expectBypassClickReachesHost (*second);

    // The first goes while the second stays: nothing of the second may live in the first's code.
    first.reset();
    ASSERT_TRUE (xinput::click (second->screenPoint ({ 633, 15 })));
    EXPECT_TRUE (second->waitForParameter ("onBypass", [] (float v) { return v > 0.5f; }))
        << second->parameter ("onBypass");
}

INSTANTIATE_TEST_SUITE_P (Orders, BothFormatsDesktop,
                          ::testing::Values (std::make_pair ("LV2", "VST3"), std::make_pair ("VST3", "LV2")),
                          [] (const auto& order)
                          { return std::string (order.param.first) + "Then" + order.param.second; });
} // namespace
