// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/presets/PresetList.h"
#include "plugin/PluginProcessor.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

// The preset box over a temporary preset folder, driven through its combo box and arrows.
namespace
{
// Each preset is written with its own amp gain (Solo 0.8, a 0.2, b 0.4), so the gain read back
// tells which file was loaded.
struct PresetBox : ::testing::Test
{
    PresetBox()
    {
        for (const auto& [path, gain] : { std::pair{ "Lead/Solo", 0.8f }, { "a", 0.2f }, { "b", 0.4f } })
        {
            editor.setParameterValue (HostIndex::ampGain, gain);
            temp.write ("Presets/" + juce::String (path) + ".tvdcp", editor.createPresetXml()->toString());
        }
        // 0.5 matches no preset, so a gain still at 0.5 proves that nothing was loaded.
        editor.setParameterValue (HostIndex::ampGain, 0.5f);
    }

    /** Runs the message loop until the box shows a text (the arrows select asynchronously). */
    static bool waitForText (juce::ComboBox& combo, const juce::String& text)
    {
        // At most 1000 rounds of 10 ms, about 10 seconds, before giving up.
        for (int i = 0; i < 1000 && combo.getText() != text; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        return combo.getText() == text;
    }

    TempFolder temp;
    DrivemodellerCellaroAudioProcessor processor;
    EditorInterface& editor = processor;
    // The init file is never written into the folder, so only the three presets are listed.
    PresetLibrary library{ editor, temp["Presets"], temp["Presets/Init.tvdcp"] };
};
} // namespace

TEST_F (PresetBox, ListsLoadsStepsAndMarksChanges)
{
    Torvel::List::Preset box (editor, library);
    box.setSize (300, 24);
    juce::StringArray messages;
    int loads = 0;
    box.onMessage = [&] (const juce::String& title, const juce::String&) { messages.add (title); };
    box.onPresetLoaded = [&] { ++loads; };

    auto& combo = box.getComboBox();
    ASSERT_EQ (combo.getNumItems(), 3);
    // Nothing is selected at first because the editor's current preset path is not among the
    // listed files.
    EXPECT_EQ (combo.getText(), ""); // "Tight Riffs" is not in this folder

    // With a synchronous notification the load has finished before the next line; the order is
    // Solo #1, a #2, b #3.
    combo.setSelectedId (2, juce::sendNotificationSync); // "a"
    EXPECT_EQ (loads, 1);
    EXPECT_NEAR (editor.getParameterValue (HostIndex::ampGain), 0.2f, 1e-5f);
    EXPECT_EQ (combo.getText(), "a");
    // Both arrows are enabled on a middle item; the next arrow turns off on the last item and the
    // previous arrow on the first.
    EXPECT_TRUE (box.getPreviousButton().isEnabled());
    EXPECT_TRUE (box.getNextButton().isEnabled());

    box.getNextButton().triggerClick();
    ASSERT_TRUE (waitForText (combo, "b"));
    EXPECT_NEAR (editor.getParameterValue (HostIndex::ampGain), 0.4f, 1e-5f);
    EXPECT_FALSE (box.getNextButton().isEnabled());

    box.getPreviousButton().triggerClick();
    ASSERT_TRUE (waitForText (combo, "a"));
    box.getPreviousButton().triggerClick();
    ASSERT_TRUE (waitForText (combo, "Solo"));
    EXPECT_FALSE (box.getPreviousButton().isEnabled());

    // Moving the gain away from Solo's 0.8 adds the asterisk, and setting 0.8 again removes it, so
    // the mark follows the values rather than a one-way flag.
    editor.setParameterValue (HostIndex::ampGain, 0.1f);
    box.refreshModifiedMark();
    EXPECT_EQ (combo.getText(), "Solo*");
    editor.setParameterValue (HostIndex::ampGain, 0.8f);
    box.refreshModifiedMark();
    EXPECT_EQ (combo.getText(), "Solo");
    // Successful loads and steps raise no message.
    EXPECT_TRUE (messages.isEmpty());
}

TEST_F (PresetBox, AHostileFileIsReportedAndChangesNothing)
{
    // "c broken" sorts after a and b, which gives it id 4.
    temp.write ("Presets/c broken.tvdcp", "not a preset at all");
    Torvel::List::Preset box (editor, library);
    juce::StringArray messages;
    box.onMessage = [&] (const juce::String&, const juce::String& message) { messages.add (message); };
    box.getComboBox().setSelectedId (4, juce::sendNotificationSync);
    ASSERT_EQ (messages.size(), 1);
    EXPECT_TRUE (messages[0].contains ("c broken.tvdcp"));
    EXPECT_NEAR (editor.getParameterValue (HostIndex::ampGain), 0.5f, 1e-5f);
    // A failed load also leaves the editor's preset path as it was before.
    EXPECT_EQ (editor.getPresetPath(), "Tight Riffs.tvdcp");
}

// What the message box says about a preset that cannot be read: the file and the reason, never
// the reader's "ok".
TEST_F (PresetBox, AnUnreadablePresetIsReportedWithItsReason)
{
    // A real preset with a changed product id is well-formed XML, so it exercises the "another
    // product" check alone.
    auto foreign = editor.createPresetXml();
    foreign->getChildByName ("Properties")->setAttribute ("deviceProductID", "com.other.product");
    // Forty nested elements, deeper than the reader accepts.
    juce::String deep;
    for (int i = 0; i < 40; ++i)
        deep += "<e>";
    for (int i = 0; i < 40; ++i)
        deep += "</e>";
    struct Case
    {
        const char* name;
        juce::String text;
        const char* reason;
    };
    const Case cases[] = {
        { "c empty", "", "the file is not XML this plug-in reads (empty)" },
        { "c not XML", "this is a shopping list",
          "the file is not XML this plug-in reads (markup outside plain XML)" },
        { "c foreign", foreign->toString(), "the file is a preset of another product" },
        { "c too large",
          "<torvelPatch>" + juce::String::repeatedString ("<Value/>", 200000) + "</torvelPatch>",
          "the file is too large to be a preset" },
        { "c too deep", deep, "the file is not XML this plug-in reads (elements nested too deep)" },
    };
    for (const auto& c : cases)
    {
        const auto file = temp.write ("Presets/" + juce::String (c.name) + ".tvdcp", c.text);
        // A new box for each case lists the file that was just written.
        Torvel::List::Preset box (editor, library);
        juce::StringArray messages;
        box.onMessage = [&] (const juce::String&, const juce::String& message) { messages.add (message); };
        // Combo ids are list index + 1, because id 0 means no selection; an index of -1 fails the
        // assert.
        const int id = library.indexOfPreset (file.getFullPathName()) + 1;
        ASSERT_GT (id, 0) << c.name;
        box.getComboBox().setSelectedId (id, juce::sendNotificationSync);
        // Joining with "|" makes any second message break the comparison.
        EXPECT_EQ (messages.joinIntoString ("|"),
                   "\"" + juce::String (c.name) + ".tvdcp\" was not loaded: " + c.reason + ".");
        EXPECT_NEAR (editor.getParameterValue (HostIndex::ampGain), 0.5f, 1e-5f) << c.name;
        // Deleting the file keeps later cases' ids from shifting.
        file.deleteFile();
    }
}
