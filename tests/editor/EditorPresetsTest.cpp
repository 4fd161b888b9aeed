#include "plugin/AppInfo.h"
#include "resources/FactoryPresets.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/PrivateHome.h"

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
} // namespace
