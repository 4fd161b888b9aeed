// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/MessageBoxes.h"
#include "plugin/AppInfo.h"
#include "resources/FactoryPresets.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/PrivateHome.h"
#include "tools/desktop/MessagePump.h"

#include <gtest/gtest.h>

// What opening and closing the editor does to the user's files: the factory presets are
// installed once (again only after the settings file is lost), a user's file of a factory name
// is never replaced, and the settings file records the default size and the installation.
namespace
{
using editortest::Instance;

struct EditorPresets : ::testing::Test
{
    EditorPresets() { AppInfo::setCommonDataFolder (home.temp["common"]); }
    ~EditorPresets() override { AppInfo::setCommonDataFolder ({}); }

    void openAndClose()
    {
        instance.editor = std::make_unique<DrivemodellerCellaroAudioProcessorEditor> (
            instance.processor, instance.processor, &FactoryPresets::builtInSet());
        instance.editor.reset();
    }

    juce::File preset (const juce::String& relativePath) const
    {
        return home.presetFolder().getChildFile (relativePath + ".tvdcp");
    }

    PrivateHome home;
    Instance instance;
};

TEST_F (EditorPresets, TheFactorySetIsInstalledOnceAndAgainOnlyWithoutTheSettingsFile)
{
    const auto mine = preset ("Lead/Liquid Solo");
    mine.getParentDirectory().createDirectory();
    ASSERT_TRUE (mine.replaceWithText ("my own edit"));

    openAndClose();
    for (const auto& entry : FactoryPresets::builtInSet().entries)
        EXPECT_TRUE (home.presetFolder().getChildFile (entry.relativePath).existsAsFile())
            << entry.relativePath;
    EXPECT_EQ (mine.loadFileAsString(), "my own edit");

    const auto settings = juce::XmlDocument::parse (home.settingsFile());
    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (settings->getTagName(), "torvelPluginProperty");
    ASSERT_NE (settings->getChildByName ("PresetProperties"), nullptr);
    EXPECT_EQ (settings->getChildByName ("PresetProperties")->getStringAttribute ("v100Copied"), "true");
    EXPECT_TRUE (home.settingsFile().loadFileAsString().contains ("\r\n"));

    // A deleted factory preset stays deleted...
    ASSERT_TRUE (preset ("Clean/Glass Chime").deleteFile());
    openAndClose();
    EXPECT_FALSE (preset ("Clean/Glass Chime").exists());

    // ...until the settings file is lost; the user's file survives that too.
    ASSERT_TRUE (home.settingsFile().deleteFile());
    openAndClose();
    EXPECT_TRUE (preset ("Clean/Glass Chime").existsAsFile());
    EXPECT_EQ (mine.loadFileAsString(), "my own edit");
}

TEST_F (EditorPresets, TheDefaultSizeComesFromTheSettingsFileAndIsWrittenBack)
{
    home.settingsFile().getParentDirectory().createDirectory();
    ASSERT_TRUE (home.settingsFile().replaceWithText (
        "<torvelPluginProperty><PluginProperties defaultWidth=\"900\" defaultHeight=\"900\"/>"
        "<PresetProperties v100Copied=\"true\"/></torvelPluginProperty>"));
    auto& editor = instance.open();
    EXPECT_EQ (editor.getWidth(), 900);
    EXPECT_EQ (editor.getDefaultSize(), juce::Point<int> (900, 900));
    // v100Copied was recorded: nothing is installed.
    EXPECT_FALSE (home.presetFolder().exists());

    editor.setWindowSize (700);
    editor.setCurrentSizeAsDefault();
    const auto settings = juce::XmlDocument::parse (home.settingsFile());
    ASSERT_NE (settings, nullptr);
    ASSERT_NE (settings->getChildByName ("PluginProperties"), nullptr);
    EXPECT_EQ (settings->getChildByName ("PluginProperties")->getIntAttribute ("defaultWidth"), 700);
}

/** The message boxes on the screen. */
juce::Array<juce::AlertWindow*> openBoxes()
{
    juce::Array<juce::AlertWindow*> boxes;
    auto& d = juce::Desktop::getInstance();
    for (int i = 0; i < d.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::AlertWindow*> (d.getComponent (i));
            box != nullptr && box->isShowing())
            boxes.add (box);
    return boxes;
}

// The factory presets cannot be installed (the preset folder's place is taken by a file):
// the editor opens all the same and says so only once it is on the screen, from its timer,
// never from the constructor, which a host calls holding locks a box would wait for. The box
// fits its text, however long the paths it lists.
TEST_F (EditorPresets, AFailedInstallationIsToldOnceTheEditorIsOnTheScreen)
{
    REQUIRE_DESKTOP();
    home.presetFolder().getParentDirectory().createDirectory();
    ASSERT_TRUE (home.presetFolder().replaceWithText ("a file where the folder belongs"));

    instance.editor = std::make_unique<DrivemodellerCellaroAudioProcessorEditor> (
        instance.processor, instance.processor, &FactoryPresets::builtInSet());
    auto& editor = *instance.editor;
    EXPECT_TRUE (openBoxes().isEmpty());
    EXPECT_EQ (editor.getPendingMessage().first, "Factory presets not installed");
    EXPECT_FALSE (editor.showPendingMessage()); // not on the screen yet

    {
        guitest::DesktopWindow window (editor);
        ASSERT_TRUE (window.isSettled());
        ASSERT_TRUE (desktop::runUntil ([] { return openBoxes().size() == 1; }));
        auto* box = openBoxes().getFirst();
        EXPECT_EQ (box->getName(), "Factory presets not installed");
        EXPECT_TRUE (editor.getPendingMessage().first.isEmpty());

        // Every line of the text fits inside the box beside its icon.
        const auto font = box->getLookAndFeel().getAlertWindowMessageFont();
        const auto text = Torvel::Dialogs::factoryInstallFailureText (juce::StringArray (
            juce::String::repeatedString ("/a-long-folder-name", 40) + "/x.tvdcp: cannot be written"));
        for (const auto& line : juce::StringArray::fromLines (text))
            EXPECT_LE (font.getStringWidthFloat (line) + 80 + 40, (float) box->getWidth()) << line;
        EXPECT_LE (box->getWidth(), 700);
        box->exitModalState (0);
        desktop::runFor (100);
    }
    instance.editor.reset();
}

// Settings and preset files nested 100,000 deep (under the size limit) do not stop the editor
// from opening; a stored size outside the window's range comes back square.
TEST_F (EditorPresets, HostileSettingsAndPresetFilesStillOpenTheEditor)
{
    const auto deep = [] (const char* root)
    {
        return juce::String ("<") + root + "><PluginProperties defaultWidth=\"900\"/><Properties>"
               + juce::String::repeatedString ("<a>", 100000) + juce::String::repeatedString ("</a>", 100000)
               + "</Properties></" + root + ">";
    };
    home.settingsFile().getParentDirectory().createDirectory();
    ASSERT_TRUE (home.settingsFile().replaceWithText (deep ("torvelPluginProperty")));
    home.presetFolder().createDirectory();
    ASSERT_TRUE (
        home.presetFolder().getChildFile ("Tight Riffs.tvdcp").replaceWithText (deep ("torvelPatch")));
    auto& editor = instance.open();
    EXPECT_EQ (editor.getWidth(), 650);
    instance.editor.reset();

    struct Case
    {
        const char* width;
        const char* height;
        int side;
    };
    for (const auto& c :
         { Case{ "99999", "-5", 1300 }, Case{ "-5", "99999", 650 }, Case{ "800", "1200", 800 } })
    {
        ASSERT_TRUE (home.settingsFile().replaceWithText (
            juce::String ("<torvelPluginProperty><PluginProperties defaultWidth=\"") + c.width
            + "\" defaultHeight=\"" + c.height
            + "\"/><PresetProperties v100Copied=\"true\"/></torvelPluginProperty>"));
        instance.processor.setEditorScale (1.0f); // the size comes from the settings file alone
        auto& opened = instance.open();
        EXPECT_EQ (opened.getWidth(), c.side) << c.width;
        EXPECT_EQ (opened.getHeight(), c.side) << c.width;
        instance.editor.reset(); // writes the settings back
        const auto written = juce::XmlDocument::parse (home.settingsFile());
        ASSERT_NE (written, nullptr);
        const auto* plugin = written->getChildByName ("PluginProperties");
        ASSERT_NE (plugin, nullptr);
        EXPECT_EQ (plugin->getIntAttribute ("defaultWidth"), c.side) << c.width;
        EXPECT_EQ (plugin->getIntAttribute ("defaultHeight"), c.side) << c.width;
    }
}
} // namespace
