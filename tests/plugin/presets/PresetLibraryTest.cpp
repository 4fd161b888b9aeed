// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/presets/PresetLibrary.h"
#include "support/ProcessorHarness.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
// SetUp prepares the processor at 48 kHz with 256-sample blocks and rescans once. The Presets
// folder does not exist until a test writes into it. The members are built in declaration order,
// so library must stay below editor and folder, which it takes at construction.
struct PresetFiles : ::testing::Test
{
    void SetUp() override
    {
        h.prepare (48000.0, 256);
        library.rescan();
    }

    /** A preset of the current sound with one value changed, written into the folder. */
    juce::File savePresetWith (const juce::String& relativePath, int index, float value)
    {
        // The parameter is put back after writing, so the file differs from the live sound in that
        // one value. The editor's preset path is left as it was.
        const float before = editor.getParameterValue (index);
        editor.setParameterValue (index, value);
        auto file = temp.write (relativePath, editor.createPresetXml()->toString());
        editor.setParameterValue (index, before);
        return file;
    }

    juce::String sound() const { return editor.createPresetXml()->toString(); }

    TempFolder temp;
    ProcessorHarness h;
    EditorInterface& editor = h.processor;
    juce::File folder = temp["Presets"];
    PresetLibrary library{ editor, folder, folder.getChildFile ("Init.tvdcp") };
};
} // namespace

// A fresh instance holds a relative path. Until that file is listed, the index is -1 and the label
// is empty. Once the file is written and rescanned, it is index 0.
TEST_F (PresetFiles, AFreshInstanceNamesTightRiffs)
{
    EXPECT_EQ (editor.getPresetPath(), "Tight Riffs.tvdcp");
    EXPECT_EQ (library.indexOfCurrentPreset(), -1); // nothing listed yet
    EXPECT_EQ (library.currentPresetLabel(), "");

    temp.write ("Presets/Tight Riffs.tvdcp", sound());
    library.rescan();
    EXPECT_EQ (library.indexOfCurrentPreset(), 0);
    EXPECT_EQ (library.currentPresetLabel(), "Tight Riffs");
}

// A path outside the folder is never listed. Its name shows as "Init", but only once Init.tvdcp is
// in the list.
TEST_F (PresetFiles, APathOutsideTheFolderShowsTheDefaultPresetOnlyWhenItIsListed)
{
    temp.write ("Presets/Lead/Solo.tvdcp", sound());
    temp.write ("Elsewhere/Solo.tvdcp", sound());
    library.rescan();

    const juce::String outside = temp["Elsewhere/Solo.tvdcp"].getFullPathName();
    EXPECT_EQ (library.indexOfPreset (outside), -1);
    EXPECT_EQ (library.presetName (outside), "");

    temp.write ("Presets/Init.tvdcp", sound());
    library.rescan();
    EXPECT_EQ (library.presetName (outside), "Init");
    EXPECT_EQ (library.presetName ("Lead/Solo.tvdcp"), "Solo");
    EXPECT_EQ (library.presetName (temp["Presets/Lead/Solo.tvdcp"].getFullPathName()), "Solo");
    // Here "Lead/.." returns to Presets and the second ".." leaves it, so the path counts as
    // outside and shows as "Init".
    EXPECT_EQ (library.presetName ("Lead/../../Elsewhere/Solo.tvdcp"), "Init");
}

namespace
{
// An empty resolved value stands for resolve returning juce::File(). A save target is given for
// every case, refused ones included.
struct StoredPathCase
{
    const char* stored;
    juce::String resolved; // "" = refused
    juce::String saveTarget;
};

void expectResolves (const PresetPathResolver& resolver, const StoredPathCase& c)
{
    const auto resolved = resolver.resolve (c.stored);
    EXPECT_EQ (resolved == juce::File() ? juce::String() : resolved.getFullPathName(), c.resolved)
        << c.stored;
    EXPECT_EQ (resolver.saveTarget (c.stored).getFullPathName(), c.saveTarget) << c.stored;
}

#ifdef _WIN32
// These folders are never created, so every case below is decided on path text alone.
const juce::String presetFolderText = "C:\\Users\\u\\Documents\\Torvel\\Presets\\DrivemodellerCellaro";
const juce::String sharedFolderText = "\\\\nas\\shared\\rigs";
#else
const juce::String presetFolderText = "/home/u/Documents/Torvel/Presets/DrivemodellerCellaro";
const juce::String sharedFolderText = "/mnt/shared/rigs";
#endif

/** A path in this platform's spelling: "/" between the parts becomes the separator. */
juce::String native (const juce::String& path)
{
    // Only "/" is replaced, so on POSIX the text comes back unchanged.
    return path.replace ("/", juce::File::getSeparatorString());
}
} // namespace

TEST (PresetPaths, AStoredPathNeverLeavesTheChosenFolders)
{
    PresetPathResolver resolver ((juce::File (presetFolderText)));
    const juce::String base = presetFolderText + juce::File::getSeparatorString();
    // This path starts with the folder's own text and then climbs out. A check on the prefix alone
    // would accept it, but it must be refused.
    const juce::String absoluteEscape = presetFolderText + "/../../Settings/x.setting";
    // Accepted paths are normalised ("Lead/../Clean.tvdcp" becomes base + "Clean.tvdcp"). A
    // refused path saves under its last name inside the folder ("/etc/passwd" becomes "passwd").
    // "..", "" and names left empty save as "Untitled", and a newline becomes a space.
    // "DrivemodellerCellaroX" shares the folder's text as a prefix yet is refused, so containment
    // goes by whole path parts.
    const StoredPathCase cases[] = {
        { "Tight Riffs.tvdcp", base + "Tight Riffs.tvdcp", base + "Tight Riffs.tvdcp" },
        { "Lead/Solo.tvdcp", base + native ("Lead/Solo.tvdcp"), base + native ("Lead/Solo.tvdcp") },
        { "Lead/../Clean.tvdcp", base + "Clean.tvdcp", base + "Clean.tvdcp" },
        { "../../../../../.bashrc", "", base + ".bashrc" },
        { "../DrivemodellerCellaroX/p.tvdcp", "", base + "p.tvdcp" },
        { "/etc/passwd", "", base + "passwd" },
        { absoluteEscape.toRawUTF8(), "", base + "x.setting" },
        { "~/evil.tvdcp", "", base + "evil.tvdcp" },
        { "..", "", base + "Untitled" },
        { "", "", base + "Untitled" },
        { "bad\nname.tvdcp", "", base + "bad name.tvdcp" },
    };
    for (const auto& c : cases)
        expectResolves (resolver, c);

    // allowFolder adds a second root under the same rules: a file inside it resolves, while ".."
    // out of it and the look-alike sibling "rigsX" give juce::File().
    resolver.allowFolder (juce::File (sharedFolderText));
    EXPECT_EQ (resolver.resolve (sharedFolderText + native ("/Live.tvdcp")).getFullPathName(),
               sharedFolderText + native ("/Live.tvdcp"));
    EXPECT_EQ (resolver.resolve (sharedFolderText + native ("/../secret")), juce::File());
    EXPECT_EQ (resolver.resolve (sharedFolderText + "X" + native ("/Live.tvdcp")), juce::File());
}

#ifdef _WIN32
// Windows' own path rules: drive letters, either separator, names without regard to case, UNC
// shares, device names and namespaces, streams, and names the system would change.
TEST (PresetPaths, WindowsPathsFollowWindowsRules)
{
    // Either separator is accepted. The folder matches without regard to case, and the result
    // keeps the stored spelling. Other drives, drive-relative "C:x", unlisted UNC shares and
    // "\\?\" paths are refused even when they name a file inside the folder.
    PresetPathResolver resolver ((juce::File (presetFolderText)));
    resolver.allowFolder (juce::File (sharedFolderText));
    const juce::String base = presetFolderText + "\\";
    // "//NAS/…" matches the allowed "\\nas\…" share and comes back with backslashes. Device names
    // give "Untitled" even with an extension or in a subfolder, while names that only begin like
    // one ("Consoles", "Auxiliary") pass. Trailing dots are dropped, a stream colon is removed
    // ("x.tvdcphidden"), and "~\" is refused while a name starting with "~" is kept.
    const StoredPathCase cases[] = {
        { "C:/Users/u/Documents/Torvel/Presets/DrivemodellerCellaro/Lead/Solo.tvdcp",
          base + "Lead\\Solo.tvdcp", base + "Lead\\Solo.tvdcp" },
        { "c:\\users\\U\\DOCUMENTS\\torvel\\presets\\drivemodellercellaro\\Lead\\Solo.tvdcp",
          "c:\\users\\U\\DOCUMENTS\\torvel\\presets\\drivemodellercellaro\\Lead\\Solo.tvdcp",
          "c:\\users\\U\\DOCUMENTS\\torvel\\presets\\drivemodellercellaro\\Lead\\Solo.tvdcp" },
        { "Lead\\..\\..\\DrivemodellerCellaroX\\p.tvdcp", "", base + "p.tvdcp" },
        { "Lead\\..\\..\\..\\..\\..\\..\\..\\Windows\\win.ini", "", base + "win.ini" },
        { "D:\\Users\\u\\Documents\\Torvel\\Presets\\DrivemodellerCellaro\\x.tvdcp", "", base + "x.tvdcp" },
        { "C:x.tvdcp", "", base + "Cx.tvdcp" },
        { "\\\\server\\share\\p.tvdcp", "", base + "p.tvdcp" },
        { "//NAS/shared/rigs/Live.tvdcp", "\\\\NAS\\shared\\rigs\\Live.tvdcp",
          "\\\\NAS\\shared\\rigs\\Live.tvdcp" },
        { "\\\\nas\\shared\\rigs\\..\\..\\other\\p.tvdcp", "", base + "p.tvdcp" },
        { "\\\\?\\C:\\Users\\u\\Documents\\Torvel\\Presets\\DrivemodellerCellaro\\x.tvdcp", "",
          base + "x.tvdcp" },
        { "\\\\.\\COM1", "", base + "Untitled" },
        { "CON.tvdcp", "", base + "Untitled" },
        { "Lead\\nul", "", base + "Untitled" },
        { "Lead\\com3.tvdcp", "", base + "Untitled" },
        { "Lead.\\x.tvdcp", "", base + "x.tvdcp" },
        { "x.tvdcp.", "", base + "x.tvdcp" },
        { "x.tvdcp:hidden", "", base + "x.tvdcphidden" },
        { "~\\evil.tvdcp", "", base + "evil.tvdcp" },
        { "~backup.tvdcp", base + "~backup.tvdcp", base + "~backup.tvdcp" },
        { "Consoles\\Auxiliary.tvdcp", base + "Consoles\\Auxiliary.tvdcp",
          base + "Consoles\\Auxiliary.tvdcp" },
    };
    for (const auto& c : cases)
        expectResolves (resolver, c);
}
#endif

TEST_F (PresetFiles, TheModifiedMarkComesAndGoesWithoutRereadingTheFile)
{
    savePresetWith ("Presets/Crunch/Edge.tvdcp", HostIndex::ampGain, 0.42f);
    library.rescan();
    // Crunch/Edge.tvdcp is the only listed preset, so index 0 loads it.
    ASSERT_TRUE (library.loadPreset (0).applied);
    EXPECT_EQ (library.currentPresetLabel(), "Edge");

    // The mark follows the live values: moving gain away from the file's 0.42 adds "*", and moving
    // it back removes the mark.
    editor.setParameterValue (HostIndex::ampGain, 0.8f);
    EXPECT_EQ (library.currentPresetLabel(), "Edge*");
    editor.setParameterValue (HostIndex::ampGain, 0.42f);
    EXPECT_EQ (library.currentPresetLabel(), "Edge");

    // Automation asks many times; the file changed on disk is read again.
    for (int i = 0; i < 100; ++i)
        library.isCurrentPresetModified();
    const auto file = temp["Presets/Crunch/Edge.tvdcp"];
    // savePresetWith puts gain back to 0.42, so the live sound now differs from the rewritten
    // file's 0.9. The modification time is moved 5 s ahead, so the file's time surely differs from
    // the one seen at load even within one clock tick.
    savePresetWith ("Presets/Crunch/Edge.tvdcp", HostIndex::ampGain, 0.9f);
    file.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (5));
    EXPECT_EQ (library.currentPresetLabel(), "Edge*");
}

TEST_F (PresetFiles, SaveCurrentPresetAsksAboutTightRiffsAndWritesOnYes)
{
    juce::StringArray asked;
    bool answerYes = false;
    PresetLibrary::Outcome last;
    // The question is answered at once, inside the call, so each saveCurrentPreset completes
    // before the next line.
    const auto ask = [&] (const juce::String& name, std::function<void (bool)> answer)
    {
        asked.add (name);
        answer (answerYes);
    };
    const auto done = [&] (const PresetLibrary::Outcome& o) { last = o; };

    // Saying no writes nothing and reports the outcome as not applied.
    library.saveCurrentPreset (ask, done);
    EXPECT_EQ (asked, juce::StringArray ("Tight Riffs"));
    EXPECT_FALSE (temp["Presets/Tight Riffs.tvdcp"].exists());
    EXPECT_FALSE (last.applied);

    answerYes = true;
    library.saveCurrentPreset (ask, done);
    EXPECT_TRUE (last.applied);
    const auto file = temp["Presets/Tight Riffs.tvdcp"];
    ASSERT_TRUE (file.existsAsFile());
    // After saving, the stored path is the file's full path, no longer the relative "Tight
    // Riffs.tvdcp".
    EXPECT_EQ (editor.getPresetPath(), file.getFullPathName());
    EXPECT_EQ (library.currentPresetLabel(), "Tight Riffs");

    // Written in the default text format and loading back bit-identically.
    const auto bytes = file.loadFileAsString();
    // The header checked here includes the CRLF after the XML declaration.
    EXPECT_TRUE (bytes.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    // Gain is changed first so that loading really has to restore the file's values. The re-saved
    // copy must then match the original byte for byte.
    editor.setParameterValue (HostIndex::ampGain, 0.1f);
    ASSERT_TRUE (library.loadPresetFile (file).applied);
    ASSERT_TRUE (library.savePreset (temp["Presets/Copy.tvdcp"]).applied);
    EXPECT_EQ (temp["Presets/Copy.tvdcp"].loadFileAsString(), bytes);
}

TEST_F (PresetFiles, SavingUnderAStoredPathThatEscapesWritesIntoThePresetFolder)
{
    // The stored path climbs three levels up. Saving it with a yes answer and a null completion
    // callback lands in Presets under its last name, and nothing is written above temp.
    editor.setPresetPath ("../../../outside.tvdcp");
    library.saveCurrentPreset ([] (const juce::String&, std::function<void (bool)> answer) { answer (true); },
                               nullptr);
    EXPECT_TRUE (temp["Presets/outside.tvdcp"].existsAsFile());
    EXPECT_FALSE (temp["outside.tvdcp"].exists());
    EXPECT_FALSE (temp.folder.getParentDirectory().getChildFile ("outside.tvdcp").exists());
}

// The failures are a parent that is a file, a 300-character name beyond common file-name limits,
// and the folder itself as the target. Each is reported with part of the name, and the stored path
// stays unchanged.
TEST_F (PresetFiles, AFailedWriteNamesTheFileAndTheReasonAndKeepsThePath)
{
    const auto pathBefore = editor.getPresetPath();
    struct Case
    {
        const char* what;
        juce::File target;
    };
    temp.write ("Presets/NotAFolder", "plain file");
    const Case cases[] = {
        { "parent is a file", temp["Presets/NotAFolder/p.tvdcp"] },
        { "name too long", temp["Presets/" + juce::String::repeatedString ("n", 300) + ".tvdcp"] },
        { "target is a folder", temp["Presets"] },
    };
    for (const auto& c : cases)
    {
        const auto outcome = library.savePreset (c.target);
        EXPECT_FALSE (outcome.applied) << c.what;
        EXPECT_TRUE (outcome.showMessage) << c.what;
        // Only the first 40 characters of the name are required, so the message may shorten long
        // names.
        EXPECT_TRUE (outcome.message.contains (c.target.getFileName().substring (0, 40))) << outcome.message;
        EXPECT_EQ (editor.getPresetPath(), pathBefore) << c.what;
    }

#ifndef _WIN32
    // A read-only folder (root writes anywhere, so only checked for other users).
    const auto locked = temp["Locked"];
    locked.createDirectory();
    ::chmod (locked.getFullPathName().toRawUTF8(), 0555);
    const auto outcome = library.savePreset (locked.getChildFile ("p.tvdcp"));
    ::chmod (locked.getFullPathName().toRawUTF8(), 0755);
    if (::geteuid() != 0)
    {
        EXPECT_FALSE (outcome.applied);
        EXPECT_TRUE (outcome.message.contains ("Permission denied")) << outcome.message;
        EXPECT_EQ (editor.getPresetPath(), pathBefore);
    }
#endif
    // Never a half-written or temporary file left behind.
    for (const auto& entry : juce::RangedDirectoryIterator (temp.folder, true, "*", juce::File::findFiles))
        EXPECT_FALSE (entry.getFile().getFileName().endsWith (".part")) << entry.getFile().getFullPathName();
}

TEST_F (PresetFiles, AReplacedPresetIsWrittenWholeOrNotAtAll)
{
    const auto file = savePresetWith ("Presets/Keep.tvdcp", HostIndex::ampGain, 0.3f);
    const auto before = file.loadFileAsString();
    // A folder named ".Keep.tvdcp.part" takes the usual temporary name. The save must still
    // succeed and leave a complete file that differs from before and parses as XML.
    file.getParentDirectory()
        .getChildFile (".Keep.tvdcp.part")
        .createDirectory(); // blocks the usual temp name
    editor.setParameterValue (HostIndex::ampGain, 0.7f);
    ASSERT_TRUE (library.savePreset (file).applied);
    EXPECT_NE (file.loadFileAsString(), before);
    EXPECT_TRUE (juce::XmlDocument::parse (file) != nullptr);
}

TEST_F (PresetFiles, HostileFilesChangeNothingAndSayWhy)
{
    const auto soundBefore = sound();
    const auto pathBefore = editor.getPresetPath();
    // One copy claims another product ID and one has no Properties element. Both are otherwise
    // valid presets of the current sound.
    auto foreign = editor.createPresetXml();
    foreign->getChildByName ("Properties")->setAttribute ("deviceProductID", "com.other.product");
    auto noProperties = editor.createPresetXml();
    noProperties->removeChildElement (noProperties->getChildByName ("Properties"), true);
    juce::MemoryBlock garbage;
    // The fixed seed 18 makes the 4096 bytes the same on every run. Each step grows the block by
    // one byte and then overwrites that byte with a random value.
    juce::Random random (18);
    for (int i = 0; i < 4096; ++i)
        garbage.append (&i, 1), garbage[(size_t) i] = (char) random.nextInt (256);

    struct Case
    {
        const char* name;
        juce::String text;
        const char* reason;
    };
    // Each case must be refused with its reason ("huge" is 300,000 "<Value/>" elements, 2,400,000
    // bytes) and with the file's name in the message. Neither the sound nor the path may change.
    const Case cases[] = {
        { "huge", "<torvelPatch>" + juce::String::repeatedString ("<Value/>", 300000) + "</torvelPatch>",
          "too large" },
        { "not xml", "this is a shopping list", "not XML" },
        { "empty", "", "not XML" },
        { "binary", garbage.toString(), "not" },
        { "other root", "<somethingElse/>", "not a preset" },
        { "no properties", noProperties->toString(), "not a preset" },
        { "other product", foreign->toString(), "another product" },
    };
    for (const auto& c : cases)
    {
        const auto file = temp.write ("Presets/" + juce::String (c.name) + ".tvdcp", c.text);
        const auto outcome = library.loadPresetFile (file);
        EXPECT_FALSE (outcome.applied) << c.name;
        EXPECT_TRUE (outcome.showMessage) << c.name;
        EXPECT_TRUE (outcome.message.contains (c.reason)) << c.name << ": " << outcome.message;
        EXPECT_TRUE (outcome.message.contains (file.getFileName())) << c.name;
        EXPECT_EQ (sound(), soundBefore) << c.name;
        EXPECT_EQ (editor.getPresetPath(), pathBefore) << c.name;
    }

    // A missing file is refused and leaves the sound unchanged. Whether it shows a message is not
    // checked.
    const auto missing = library.loadPresetFile (temp["Presets/missing.tvdcp"]);
    EXPECT_FALSE (missing.applied);
    EXPECT_EQ (sound(), soundBefore);
}

TEST_F (PresetFiles, ANewerVersionPresetAppliesAndWarnsWithItsFileName)
{
    editor.setParameterValue (HostIndex::ampGain, 0.25f);
    auto newer = editor.createPresetXml();
    // A higher presetVersion and an unknown child element: the load still applies, and the
    // warning's title is the file name.
    newer->getChildByName ("Properties")->setAttribute ("presetVersion", "1.1");
    newer->getChildByName ("Properties")
        ->createNewChildElement ("FutureThing")
        ->setAttribute ("property", "x");
    const auto file = temp.write ("Presets/From The Future.tvdcp", newer->toString());
    editor.setParameterValue (HostIndex::ampGain, 0.9f);

    const auto outcome = library.loadPresetFile (file);
    EXPECT_TRUE (outcome.applied);
    EXPECT_TRUE (outcome.showMessage);
    EXPECT_EQ (outcome.title, "From The Future.tvdcp");
    // The file's 0.25 replaces the live 0.9, and the stored path becomes the file's full path.
    EXPECT_NEAR (editor.getParameterValue (HostIndex::ampGain), 0.25f, 1e-5f);
    EXPECT_EQ (editor.getPresetPath(), file.getFullPathName());
}

TEST_F (PresetFiles, LoadingByIndexStepsThroughTheListAndIgnoresIndicesOutsideIt)
{
    savePresetWith ("Presets/a.tvdcp", HostIndex::ampGain, 0.2f);
    savePresetWith ("Presets/b.tvdcp", HostIndex::ampGain, 0.6f);
    library.rescan();
    // The list is a then b, so index 1 is b (0.6), and stepping back by one loads a (0.2).
    ASSERT_TRUE (library.loadPreset (1).applied);
    EXPECT_NEAR (editor.getParameterValue (HostIndex::ampGain), 0.6f, 1e-5f);
    EXPECT_EQ (library.indexOfCurrentPreset(), 1);
    ASSERT_TRUE (library.loadPreset (library.indexOfCurrentPreset() - 1).applied);
    EXPECT_NEAR (editor.getParameterValue (HostIndex::ampGain), 0.2f, 1e-5f);
    // -1 and 2, where 2 equals the count, are both refused, and the last loaded values stay.
    EXPECT_FALSE (library.loadPreset (-1).applied);
    EXPECT_FALSE (library.loadPreset (2).applied);
    EXPECT_NEAR (editor.getParameterValue (HostIndex::ampGain), 0.2f, 1e-5f);
}

TEST_F (PresetFiles, SaveAsFolderIsCreatedWhenMissing)
{
    // prepareSaveAsFolder creates the missing folder and reports success through its juce::Result.
    EXPECT_FALSE (folder.exists());
    EXPECT_TRUE (library.prepareSaveAsFolder().wasOk());
    EXPECT_TRUE (folder.isDirectory());
}

TEST (PresetArrows, FollowTheSelectedIndex)
{
    struct Case
    {
        int selected, count;
        bool previous, next;
    };
    // Previous is disabled only at index 0. Next is disabled at the last of several items, but
    // stays enabled for a single item. With nothing selected (-1), both are enabled.
    const Case cases[] = {
        { 0, 5, false, true }, { 2, 5, true, true },
        { 4, 5, true, false }, { 0, 1, false, true }, // one item: the step past it selects nothing
        { -1, 5, true, true },                        // nothing selected
    };
    for (const auto& c : cases)
    {
        const auto state = PresetLibrary::arrowState (c.selected, c.count);
        EXPECT_EQ (state.previousEnabled, c.previous) << c.selected << " of " << c.count;
        EXPECT_EQ (state.nextEnabled, c.next) << c.selected << " of " << c.count;
    }
}
