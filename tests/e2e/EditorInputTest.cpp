#include "tests/e2e/HostedEditor.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/PrivateHome.h"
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

// The plug-in's own editor at 650 x 650 (its design size): the top bar's input knob spans
// x 64..94 and the bypass button x 618..648, both on the bar's row (y 0..30). The knob turns
// with vertical drags, down to lower it.
TEST_P (HostedEditorDesktop, ClicksAndDragsChangeParameters)
{
    REQUIRE_DESKTOP();
    const PrivateHome home; // the editor installs its presets there
    HostedEditor hosted (GetParam(), 650, 650);
    ASSERT_TRUE (hosted.isOpen()) << hosted.error;

    const float volume = hosted.parameter ("inputVolume");
    ASSERT_NEAR (volume, 0.5f, 1.0e-4f);
    ASSERT_TRUE (xinput::drag (hosted.screenPoint ({ 79, 15 }), hosted.screenPoint ({ 79, 215 })));
    EXPECT_TRUE (hosted.waitForParameter ("inputVolume", [] (float v) { return v < 0.25f; }))
        << hosted.parameter ("inputVolume");

    ASSERT_NEAR (hosted.parameter ("onBypass"), 1.0f, 1.0e-4f);
    ASSERT_TRUE (xinput::click (hosted.screenPoint ({ 633, 15 })));
    EXPECT_TRUE (hosted.waitForParameter ("onBypass", [] (float v) { return v < 0.5f; }));
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedEditorDesktop, ::testing::Values ("VST3", "LV2"));
} // namespace
