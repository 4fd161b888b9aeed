// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/HostedEditor.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/PrivateHome.h"
#include "tools/desktop/MessagePump.h"
#include "tools/desktop/XInput.h"
#include "tools/hosting/PluginLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

// Preset files named in UTF-8, in Latin-1 bytes, with a '%' and with a double extension, in the
// built VST3's own preset folder, driven through its editor with real clicks: each loads
// (the host sees its gain), is named as the user reads it (the overwrite question's title, and
// the program name the host reads), is saved over and loads back. The folder holds the same
// files, byte for byte in their names, all along; only their contents change.
namespace
{
namespace xinput = desktop::xinput;
namespace fs = std::filesystem;

struct NamedPreset
{
    const char* what;
    std::string fileName; // bytes
    const char* label;    // UTF-8, as shown
    float gain;           // in the file as written
};

const NamedPreset namedPresets[] = {
    { "UTF-8", "A2 caf\xc3\xa9 cr\xc3\xa8me.tvdcp", "A2 caf\xc3\xa9 cr\xc3\xa8me", 0.15f },
    { "percent", "A3 100%41 gain.tvdcp", "A3 100%41 gain", 0.35f },
    { "double extension", "A4 crunch.v2.tvdcp", "A4 crunch.v2", 0.55f },
    { "Latin-1", "A5 latin1 \xe9.tvdcp", "A5 latin1 \xef\xbf\xbd", 0.75f },
};

// The top bar at the editor's design size (650): the hamburger, and the preset box's arrows
// in the 24 pixels that end 6 pixels before the box's right edge (the box spans x 197..453).
const juce::Point<int> hamburger (182, 15), previousArrow (429, 15), nextArrow (441, 15);

std::string presetText (float gain)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<torvelPatch version=\"1.0\"><Properties "
           "deviceProductID=\"com.example.torvel.drivemodellercellaro\" deviceVersion=\"1.0.0\" "
           "presetVersion=\"1.0\">"
           "<Value property=\"ampGain\" type=\"number\">"
           + std::to_string (gain) + "</Value></Properties></torvelPatch>\n";
}

std::map<std::string, std::string> filesIn (const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator (folder))
    {
        std::ifstream in (entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = std::string (std::istreambuf_iterator<char> (in), {});
    }
    return files;
}

/** The program name as the host reads it, through the plug-in's program parameter. */
juce::String hostedProgramName (juce::AudioPluginInstance& plugin)
{
    for (auto* p : plugin.getParameters())
        if (p->getName (64) == "Program")
            return p->getText (p->getValue(), 256);
    return "(no program parameter)";
}
} // namespace

TEST (HostedEditorPresetNamesDesktop, EachLoadsIsNamedSavesOverItselfAndLoadsBack)
{
    REQUIRE_DESKTOP();
    const PrivateHome home;
    // The factory set counts as installed, so the folder holds these files alone.
    home.settingsFile().getParentDirectory().createDirectory();
    ASSERT_TRUE (home.settingsFile().replaceWithText (
        "<torvelPluginProperty><PluginProperties defaultWidth=\"650\" defaultHeight=\"650\"/>"
        "<PresetProperties v100Copied=\"true\"/></torvelPluginProperty>"));
    ASSERT_TRUE (home.presetFolder().createDirectory());
    const std::string folder = home.presetFolder().getFullPathName().toRawUTF8();
    for (const auto& p : namedPresets)
        std::ofstream (folder + "/" + p.fileName, std::ios::binary) << presetText (p.gain);
    auto expected = filesIn (folder);
    ASSERT_EQ (expected.size(), std::size (namedPresets));

    HostedEditor hosted ("VST3", 650, 650);
    ASSERT_TRUE (hosted.isOpen()) << hosted.error;
    auto& plugin = hosted.plugin();
    desktop::runFor (500); // the editor's first paints

    // The pointer moves first and the editor hears it arrive before the press (a press that
    // comes with the move is lost on a fast machine); a click lost while the window manager
    // still restacks the window after the last load is repeated once, while nothing loaded.
    const auto clickArrow = [&] (juce::Point<int> arrow, float gain)
    {
        const auto loaded = [&] { return std::abs (hosted.parameter ("ampGain") - gain) < 1e-4f; };
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            if (!xinput::moveTo (hosted.screenPoint (arrow)))
                return false;
            desktop::runFor (100);
            if (!xinput::click (hosted.screenPoint (arrow)))
                return false;
            if (desktop::runUntil (loaded, 8000))
                return true;
        }
        return false;
    };
    const auto saveOver = [&] (const juce::String& label)
    {
        if (!xinput::click (hosted.screenPoint (hamburger)))
            return false;
        // The main menu opens below the button: "Save Preset" is its first item.
        juce::Rectangle<int> menu;
        if (!desktop::runUntil ([&] { return !(menu = xinput::findWindow ("menu")).isEmpty(); }))
            return false;
        desktop::runFor (400); // a menu ignores a release within 250 ms of its opening
        if (!xinput::click ({ menu.getCentreX(), menu.getY() + 12 }))
            return false;
        const auto title = label + " is already exist.";
        juce::Rectangle<int> box;
        if (!desktop::runUntil ([&] { return !(box = xinput::findWindow (title)).isEmpty(); }))
        {
            ADD_FAILURE() << "no question titled \"" << title << "\"; the focus is on \""
                          << xinput::focusedWindowTitle() << "\"";
            return false;
        }
        // Return presses "YES" once the question has the keyboard.
        if (!desktop::runUntil (
                [&]
                {
                    if (xinput::focusedWindowTitle() != title)
                        xinput::click ({ box.getCentreX(), box.getY() + 10 });
                    return xinput::focusedWindowTitle() == title;
                },
                10000))
            return false;
        return xinput::pressKeys ("Return")
               && desktop::runUntil ([&] { return xinput::findWindow (title).isEmpty(); });
    };

    std::vector<float> gains;
    for (const auto& p : namedPresets)
        gains.push_back (p.gain);
    for (size_t i = 0; i < std::size (namedPresets); ++i)
    {
        const auto& p = namedPresets[i];
        const juce::String label (juce::CharPointer_UTF8 (p.label));
        ASSERT_TRUE (clickArrow (nextArrow, p.gain)) << p.what << ": " << hosted.parameter ("ampGain");
        EXPECT_EQ (hostedProgramName (plugin), label) << p.what;

        // Changed and saved over its own file: the same names, this file's content alone new.
        const float saved = 0.05f + 0.1f * (float) i;
        findHostedParameter (plugin, "ampGain")->setValueNotifyingHost (saved);
        ASSERT_TRUE (saveOver (label)) << p.what;
        gains[i] = saved;
        const auto path = folder + "/" + p.fileName;
        ASSERT_TRUE (desktop::runUntil ([&] { return filesIn (folder)[p.fileName] != expected[p.fileName]; }))
            << p.what;
        auto after = filesIn (folder);
        expected[p.fileName] = after[p.fileName];
        EXPECT_EQ (after, expected) << p.what;

        // Loaded back after a step away.
        const bool last = i + 1 == std::size (namedPresets);
        const auto away = last ? previousArrow : nextArrow;
        const auto back = last ? nextArrow : previousArrow;
        ASSERT_TRUE (clickArrow (away, gains[last ? i - 1 : i + 1])) << p.what;
        ASSERT_TRUE (clickArrow (back, saved)) << p.what << ": " << hosted.parameter ("ampGain");
        EXPECT_EQ (hostedProgramName (plugin), label) << p.what;
    }
    EXPECT_EQ (filesIn (folder).size(), std::size (namedPresets));
}
