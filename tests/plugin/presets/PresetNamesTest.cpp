// SPDX-License-Identifier: GPL-3.0-or-later
// Preset files whose names are not plain ASCII: UTF-8, Latin-1 bytes, a '%' and a double
// extension. Each is listed and labelled by its name (an undecodable byte shown as U+FFFD, only
// the last extension cut), loads, saves over the very file it came from and loads back; the
// folder holds the same files, byte for byte in their names, afterwards.
#include "plugin/presets/FileDisplayName.h"
#include "plugin/presets/PresetLibrary.h"
#include "support/ProcessorHarness.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

juce::String fromBytes (const std::string& bytes)
{
    return juce::String (juce::CharPointer_UTF8 (bytes.data()),
                         juce::CharPointer_UTF8 (bytes.data() + bytes.size()));
}

std::string bytesOf (const juce::String& text)
{
    return text.toRawUTF8();
}

// Paths as UTF-8 bytes (Linux keeps any bytes; Windows names are UTF-16, met here as UTF-8), with
// the system's own separator.
fs::path pathOf (const std::string& bytes)
{
    return fs::u8path (bytes);
}

const std::string separator (1, (char) juce::File::getSeparatorChar());

// Windows file names are UTF-16 text: a byte that is not UTF-8 has no name there to keep.
bool nameableHere (const std::string& bytes)
{
#if JUCE_WINDOWS
    return juce::CharPointer_UTF8::isValidString (bytes.data(), (int) bytes.size());
#else
    juce::ignoreUnused (bytes);
    return true;
#endif
}

std::set<std::string> namesIn (const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator (pathOf (folder)))
        names.insert (entry.path().filename().string());
    return names;
}

std::string contentOf (const std::string& path)
{
    std::ifstream in (pathOf (path), std::ios::binary);
    return std::string (std::istreambuf_iterator<char> (in), {});
}

const juce::String replacement (juce::CharPointer_UTF8 ("\xef\xbf\xbd"));

struct NamedPreset
{
    const char* what;
    std::string fileName; // bytes
    juce::String label;
};

const NamedPreset namedPresets[] = {
    { "UTF-8", "A2 caf\xc3\xa9 cr\xc3\xa8me.tvdcp",
      juce::String (juce::CharPointer_UTF8 ("A2 caf\xc3\xa9 cr\xc3\xa8me")) },
    { "percent", "A3 100%41 gain.tvdcp", "A3 100%41 gain" },
    { "double extension", "A4 crunch.v2.tvdcp", "A4 crunch.v2" },
    { "Latin-1", "A5 latin1 \xe9.tvdcp", "A5 latin1 " + replacement },
};
} // namespace

TEST (FileDisplayName, ShowsTheNameWithUndecodableBytesReplacedAndTheLastExtensionCut)
{
    struct Case
    {
        const char* what;
        std::string path;
        const char* shown; // UTF-8
        const char* withExtension;
    };
    const Case cases[] = {
        { "ASCII", "/irs/Clean Room.wav", "Clean Room", "Clean Room.wav" },
        { "UTF-8", "/irs/caf\xc3\xa9.wav", "caf\xc3\xa9", "caf\xc3\xa9.wav" },
        { "Latin-1", "/irs/caf\xe9_latin1.wav", "caf\xef\xbf\xbd_latin1", "caf\xef\xbf\xbd_latin1.wav" },
        { "two dots", "/irs/a.b.wav", "a.b", "a.b.wav" },
        { "Latin-1 in the folder", "/d\xe9/\xe9t\xe9.wav", "\xef\xbf\xbdt\xef\xbf\xbd",
          "\xef\xbf\xbdt\xef\xbf\xbd.wav" },
        { "lone surrogate", "/irs/\xed\xa0\x80.wav", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd",
          "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd.wav" },
        { "cut-short sequence", "/irs/end\xe2\x82", "end\xef\xbf\xbd\xef\xbf\xbd",
          "end\xef\xbf\xbd\xef\xbf\xbd" },
        { "overlong dot",
          "/irs/a\xc0\xae"
          "b",
          "a\xef\xbf\xbd\xef\xbf\xbd"
          "b",
          "a\xef\xbf\xbd\xef\xbf\xbd"
          "b" },
        { "four bytes", "/irs/\xf0\x9f\x8e\xb8 riff.wav", "\xf0\x9f\x8e\xb8 riff",
          "\xf0\x9f\x8e\xb8 riff.wav" },
        { "hidden", "/irs/.hidden", ".hidden", ".hidden" },
        { "no extension", "plain", "plain", "plain" },
        { "Windows path", "C:\\irs\\Room.wav", "Room", "Room.wav" },
        { "a folder", "/irs/", "", "" },
    };
    for (const auto& c : cases)
    {
        const auto path = fromBytes (c.path);
        EXPECT_EQ (fileDisplayName (path), juce::String (juce::CharPointer_UTF8 (c.shown))) << c.what;
        EXPECT_EQ (fileDisplayName (path, true), juce::String (juce::CharPointer_UTF8 (c.withExtension)))
            << c.what;
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (fileDisplayName (path).toRawUTF8(), 1 << 20))
            << c.what;
    }
}

TEST (PresetNames, EachIsListedLabelledLoadedSavedOverAndLoadedBack)
{
    TempFolder temp;
    ProcessorHarness h;
    h.prepare (48000.0, 256);
    EditorInterface& editor = h.processor;
    const auto folder = temp["Presets"];
    folder.createDirectory();
    const std::string folderBytes = bytesOf (folder.getFullPathName());

    std::vector<NamedPreset> presets;
    for (const auto& p : namedPresets)
        if (nameableHere (p.fileName))
            presets.push_back (p);

    // Every file with its own gain, written under its raw name.
    float gain = 0.11f;
    for (const auto& p : presets)
    {
        editor.setParameterValue (HostIndex::ampGain, gain);
        std::ofstream (pathOf (folderBytes + separator + p.fileName), std::ios::binary)
            << editor.createPresetXml()->toString().toStdString();
        gain += 0.2f;
    }
    const auto namesBefore = namesIn (folderBytes);
    ASSERT_EQ (namesBefore.size(), presets.size());

    PresetLibrary library (editor, folder, folder.getChildFile ("Init.tvdcp"));
    library.rescan();
    ASSERT_EQ (library.files().size(), presets.size());

    gain = 0.11f;
    for (size_t i = 0; i < presets.size(); ++i, gain += 0.2f)
    {
        const auto& p = presets[i];
        const auto path = folderBytes + separator + p.fileName;
        EXPECT_EQ (bytesOf (library.files()[i].getFullPathName()), path) << p.what;
        EXPECT_EQ (library.menu().entries[i].text, p.label) << p.what;

        editor.setParameterValue (HostIndex::ampGain, 0.95f);
        const auto loaded = library.loadPreset ((int) i);
        ASSERT_TRUE (loaded.applied) << p.what << ": " << loaded.message;
        EXPECT_NEAR (editor.getParameterValue (HostIndex::ampGain), gain, 1e-4f) << p.what;
        EXPECT_EQ (bytesOf (editor.getPresetPath()), path) << p.what;
        EXPECT_EQ (library.currentPresetLabel(), p.label) << p.what;
        EXPECT_EQ (h.processor.getProgramName (h.processor.getCurrentProgram()), p.label) << p.what;

        // Changed, marked, saved over the file it came from.
        editor.setParameterValue (HostIndex::ampGain, 0.07f);
        EXPECT_EQ (library.currentPresetLabel(), p.label + "*") << p.what;
        juce::StringArray asked;
        PresetLibrary::Outcome saved;
        library.saveCurrentPreset (
            [&] (const juce::String& name, std::function<void (bool)> answer)
            {
                asked.add (name);
                answer (true);
            },
            [&] (const PresetLibrary::Outcome& o) { saved = o; });
        EXPECT_EQ (asked.joinIntoString ("|"), p.label) << p.what;
        EXPECT_TRUE (saved.applied) << p.what << ": " << saved.message;
        EXPECT_EQ (namesIn (folderBytes), namesBefore) << p.what;
        EXPECT_EQ (bytesOf (editor.getPresetPath()), path) << p.what;
        EXPECT_EQ (library.currentPresetLabel(), p.label) << p.what;

        // Loaded back, from the same file.
        editor.setParameterValue (HostIndex::ampGain, 0.95f);
        ASSERT_TRUE (library.loadPreset ((int) i).applied) << p.what;
        EXPECT_NEAR (editor.getParameterValue (HostIndex::ampGain), 0.07f, 1e-4f) << p.what;
        EXPECT_NE (contentOf (path).find ("0.07"), std::string::npos) << p.what;
        EXPECT_EQ (library.currentPresetLabel(), p.label) << p.what;
    }
}

// A stored path that leads outside the preset folder saves under its name, into the folder: the
// name keeps its bytes, loses what no file name takes, and control characters turn into blanks.
TEST (PresetNames, APathFromElsewhereSavesUnderItsOwnBytesIntoThePresetFolder)
{
    TempFolder temp;
    const auto folder = temp["Presets"];
    const PresetPathResolver resolver (folder);
    const std::string folderBytes = bytesOf (folder.getFullPathName());
    struct Case
    {
        const char* what;
        std::string stored, saved;
    };
    const Case cases[] = {
        { "Latin-1", "../../elsewhere/A5 latin1 \xe9.tvdcp", "A5 latin1 \xe9.tvdcp" },
        { "Latin-1 at the end", "/elsewhere/caf\xe9", "caf\xe9" },
        { "control characters and colons", "/x/\ta:b\x01?.tvdcp", "ab .tvdcp" },
        { "nothing left", "/x/ \x01 ", "Untitled" },
    };
    for (const auto& c : cases)
    {
        if (nameableHere (c.stored))
        {
            EXPECT_EQ (bytesOf (resolver.saveTarget (fromBytes (c.stored)).getFullPathName()),
                       folderBytes + separator + c.saved)
                << c.what;
        }
    }
}
