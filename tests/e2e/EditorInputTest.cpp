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

// The plug-in's own editor at its smallest size (650 x 650, scale 1): the top bar's input
// knob spans x 64..94 and the on/off button x 622..644, both 30 pixels high. A knob turns over
// its whole range in 250 pixels of vertical drag.
TEST_P (HostedEditorDesktop, ClicksAndDragsChangeParameters)
{
    REQUIRE_DESKTOP();
    HostedEditor hosted (GetParam(), 650, 650);
    ASSERT_TRUE (hosted.isOpen()) << hosted.error;

    const float volume = hosted.parameter ("inputVolume");
    ASSERT_NEAR (volume, 0.5f, 1.0e-4f);
    ASSERT_TRUE (xinput::drag (hosted.screenPoint ({ 79, 15 }), hosted.screenPoint ({ 79, 165 })));
    EXPECT_TRUE (hosted.waitForParameter ("inputVolume", [] (float v) { return v < 0.25f; }))
        << hosted.parameter ("inputVolume");

    ASSERT_NEAR (hosted.parameter ("onBypass"), 1.0f, 1.0e-4f);
    ASSERT_TRUE (xinput::click (hosted.screenPoint ({ 633, 15 })));
    EXPECT_TRUE (hosted.waitForParameter ("onBypass", [] (float v) { return v < 0.5f; }));
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedEditorDesktop, ::testing::Values ("VST3", "LV2"));
} // namespace
