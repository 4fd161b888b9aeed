#include "tests/e2e/HostedEditor.h"
#include "tests/gui/GuiTestSupport.h"
#include "tools/desktop/XInput.h"

#include <gtest/gtest.h>

// The built plug-in's editor in a host's window, driven by real clicks and drags; the changed
// parameters are read back through the host.
namespace
{
namespace xinput = desktop::xinput;

class HostedEditorDesktop : public ::testing::TestWithParam<const char*>
{
};

// Until the plug-in has its own editor, hosts show JUCE's generic one: a row of 40 pixels per
// parameter (name, control, value), "onBypass" first and "inputVolume" third.
TEST_P (HostedEditorDesktop, ClicksAndDragsChangeParameters)
{
    REQUIRE_DESKTOP();
    HostedEditor hosted (GetParam(), 650, 650);
    ASSERT_TRUE (hosted.isOpen()) << hosted.error;

    const float volume = hosted.parameter ("inputVolume");
    ASSERT_NEAR (volume, 0.5f, 1.0e-4f);
    ASSERT_TRUE (xinput::drag (hosted.screenPoint ({ 200, 100 }), hosted.screenPoint ({ 480, 100 })));
    EXPECT_TRUE (hosted.waitForParameter ("inputVolume", [] (float v) { return v > 0.75f; }))
        << hosted.parameter ("inputVolume");

    ASSERT_NEAR (hosted.parameter ("onBypass"), 1.0f, 1.0e-4f);
    ASSERT_TRUE (xinput::click (hosted.screenPoint ({ 140, 20 })));
    EXPECT_TRUE (hosted.waitForParameter ("onBypass", [] (float v) { return v < 0.5f; }));
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedEditorDesktop, ::testing::Values ("VST3", "LV2"));
} // namespace
