// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/ForeignXClient.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/PrivateHome.h"
#include "tools/desktop/WindowSettle.h"
#include "tools/desktop/XErrorLog.h"
#include "tools/hosting/EditorWindow.h"
#include "tools/hosting/PluginLoader.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>

// The built plug-in's editor opened and closed many times in a row, its host's windows going
// away in the orders real hosts use. Xlib has one error handler per process, the host's, and a
// GTK host ends the process on an error it did not expect: no X error may ever come on the
// plug-in's own display connection. The host here logs errors and goes on (XErrorLog), so that
// each one is counted by the connection it came on.
namespace
{
enum class Teardown
{
    editorFirst,                      // the host lets the editor go, then closes its window
    hostWindowFirst,                  // the host's window is destroyed while the editor is still open
    hostWindowFirstWhileAnotherMoves, // ... just as another window on the screen moves
};

struct Case
{
    const char* name;
    const char* format;
    Teardown teardown;
    int cycles;
};

void PrintTo (const Case& c, std::ostream* os)
{
    *os << c.name;
}

class EditorXErrorsDesktop : public ::testing::TestWithParam<Case>
{
};

std::string describe (const std::vector<desktop::XErrorLog::Error>& errors)
{
    std::ostringstream text;
    for (const auto& e : errors)
        text << " [error " << e.errorCode << ", request " << e.requestCode << "." << e.minorCode << "]";
    return text.str();
}

TEST_P (EditorXErrorsDesktop, NoXErrorOnThePluginsConnection)
{
    REQUIRE_DESKTOP();
    const PrivateHome home; // the editors install their presets there
    const auto& param = GetParam();

    PluginLoader loader;
    juce::String error;
    auto plugin = loader.load (
        param.format, juce::String (param.format) == "VST3" ? CELLARO_VST3_BUNDLE : CELLARO_LV2_BUNDLE,
        CELLARO_LV2_URI, 48000.0, 256, error);
    ASSERT_NE (plugin, nullptr) << error;
    plugin->prepareToPlay (48000.0, 256);

    const auto* hostDisplay = ForeignXClient::juceConnection();
    ASSERT_NE (hostDisplay, nullptr);
    ForeignXClient other;
    ASSERT_TRUE (other.isConnected());
    desktop::XErrorLog::clear();

    for (int cycle = 0; cycle < param.cycles; ++cycle)
    {
        auto window = std::make_unique<EditorWindow> (*plugin);
        ASSERT_TRUE (window->isOpen()) << "cycle " << cycle;
        ASSERT_TRUE (desktop::showAndSettle (*window, *window->getEditor())) << "cycle " << cycle;

        if (param.teardown != Teardown::editorFirst)
        {
            auto* peer = window->getPeer();
            ASSERT_NE (peer, nullptr);
            if (param.teardown == Teardown::hostWindowFirstWhileAnotherMoves)
                other.moveWindow (cycle);
            other.destroy ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle());
            // The host's timers and the plug-in's events go on until the host lets it go.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
        }
        window.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
    plugin->releaseResources();
    plugin.reset();

    std::vector<desktop::XErrorLog::Error> plugins;
    for (const auto& e : desktop::XErrorLog::errors())
        if (e.display != hostDisplay && e.display != other.connection())
            plugins.push_back (e);
    // Nor may the plug-in have put a handler of its own in the host's place.
    EXPECT_TRUE (desktop::XErrorLog::isProcessHandler());
    EXPECT_TRUE (plugins.empty()) << plugins.size() << " X errors on the plug-in's connection in "
                                  << param.cycles << " cycles:" << describe (plugins);
}

INSTANTIATE_TEST_SUITE_P (
    Hosts, EditorXErrorsDesktop,
    ::testing::Values (Case{ "VST3EditorFirst", "VST3", Teardown::editorFirst, 20 },
                       Case{ "VST3HostWindowFirst", "VST3", Teardown::hostWindowFirst, 10 },
                       Case{ "VST3HostWindowFirstWhileAnotherMoves", "VST3",
                             Teardown::hostWindowFirstWhileAnotherMoves, 10 },
                       Case{ "LV2EditorFirst", "LV2", Teardown::editorFirst, 20 },
                       Case{ "LV2HostWindowFirst", "LV2", Teardown::hostWindowFirst, 10 },
                       Case{ "LV2HostWindowFirstWhileAnotherMoves", "LV2",
                             Teardown::hostWindowFirstWhileAnotherMoves, 10 }),
    [] (const auto& each) { return std::string (each.param.name); });
} // namespace
