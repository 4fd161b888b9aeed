// SPDX-License-Identifier: GPL-3.0-or-later
// Files the plug-in reads (settings, presets, factory presets, impulses) that are not what
// they claim: nested far deeper than any document of ours, links to endless devices, FIFOs.
// Each must be refused at once, without blocking, overflowing the stack or reading without end.
#include "dsp/common/RegularFile.h"
#include "dsp/irloader/WavFileReader.h"
#include "plugin/presets/EditorSettings.h"
#include "plugin/presets/FactoryPresetInstaller.h"
#include "plugin/presets/PresetFileReader.h"
#include "plugin/presets/PresetLibrary.h"
#include "support/ProcessorHarness.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// 100,000 levels in about 700 KB: under every size limit, far over any depth of ours.
juce::String deeplyNested (const juce::String& root)
{
    // 100,000 three-byte "<a>" plus 100,000 four-byte "</a>" make 700,000 bytes. The root element
    // name comes from the caller, so each reader sees the document element it looks for.
    return "<" + root + "><Properties deviceProductID=\"x\">" + juce::String::repeatedString ("<a>", 100000)
           + juce::String::repeatedString ("</a>", 100000) + "</Properties></" + root + ">";
}

// Of these kinds, only deep is a regular file. The others resolve to the character devices
// /dev/zero and /dev/urandom, or to a FIFO.
enum class Kind
{
    deep,
    linkToZero,
    linkToRandom,
    fifo,
    linkToFifo
};

struct Hostile
{
    const char* name;
    Kind kind;
};

// Every test loops over this table. Each name is used in failure messages, and in the first test
// it is also turned into the file name.
constexpr Hostile hostileFiles[] = {
    { "100,000 levels", Kind::deep },
    { "link to /dev/zero", Kind::linkToZero },
    { "link to /dev/urandom", Kind::linkToRandom },
    { "FIFO", Kind::fifo },
    { "link to a FIFO", Kind::linkToFifo },
};

/** Puts the hostile file at path (its folders made). */
void place (const juce::File& file, Kind kind, const juce::String& root)
{
    // Parent folders are made first, so callers can place the file at nested paths such as
    // "Settings/…".
    file.getParentDirectory().createDirectory();
    const auto path = file.getFullPathName();
    // ASSERT_* in a void helper returns only from place, not from the calling test, so the
    // caller's checks still run after a failed placement.
    switch (kind)
    {
        case Kind::deep:
            ASSERT_TRUE (file.replaceWithText (deeplyNested (root), false, false, nullptr));
            break;
        case Kind::linkToZero:
            ASSERT_EQ (::symlink ("/dev/zero", path.toRawUTF8()), 0);
            break;
        case Kind::linkToRandom:
            ASSERT_EQ (::symlink ("/dev/urandom", path.toRawUTF8()), 0);
            break;
        case Kind::fifo:
            // Opening a FIFO for reading blocks until a writer appears, so a reader that opens it
            // plainly would hang instead of refusing it.
            ASSERT_EQ (::mkfifo (path.toRawUTF8(), 0600), 0);
            break;
        case Kind::linkToFifo:
        {
            // The FIFO sits beside the link under the same name plus ".fifo", and the link points
            // to it.
            const auto fifo = path + ".fifo";
            ASSERT_EQ (::mkfifo (fifo.toRawUTF8(), 0600), 0);
            ASSERT_EQ (::symlink (fifo.toRawUTF8(), path.toRawUTF8()), 0);
            break;
        }
    }
}
} // namespace

TEST (HostileFiles, TheFileOpenerRefusesAnythingButARegularFileWithoutWaiting)
{
    TempFolder temp;
    for (const auto& h : hostileFiles)
    {
        // Spaces, commas and slashes become underscores, so "link to /dev/zero" is stored as
        // "link_to__dev_zero". Without this, the slash would create a subfolder.
        const auto file = temp[juce::String (h.name).replaceCharacters (" ,/", "___")];
        place (file, h.kind, "r");
        RegularFile opened;
        // Only the deep file opens as ok, whatever its content. Every device link and FIFO must
        // come back notRegular, and the FIFO must do so without blocking.
        const auto status = opened.open (file.getFullPathName().toRawUTF8());
        if (h.kind == Kind::deep)
            EXPECT_EQ (status, RegularFile::Status::ok) << h.name;
        else
            EXPECT_EQ (status, RegularFile::Status::notRegular) << h.name;

        std::string text;
        // The limit is 1 << 20 = 1,048,576 bytes. The 700 KB deep file fits under it, so it is the
        // only kind that reads ok.
        const auto read = RegularFile::readAll (file.getFullPathName().toRawUTF8(), 1 << 20, text);
        EXPECT_EQ (read == RegularFile::Status::ok, h.kind == Kind::deep) << h.name;
    }
    RegularFile missing;
    EXPECT_EQ (missing.open (temp["missing"].getFullPathName().toRawUTF8()), RegularFile::Status::notFound);
    // A missing path and a directory give different statuses: notFound and notRegular.
    EXPECT_EQ (missing.open (temp.folder.getFullPathName().toRawUTF8()), RegularFile::Status::notRegular);

    // The limit holds whatever size the file claims: a file under /proc claims none.
    std::string text;
    EXPECT_EQ (RegularFile::readAll ("/proc/self/maps", 16, text), RegularFile::Status::tooLarge);
    // When the read is refused, text is left empty rather than holding the first 16 bytes.
    EXPECT_TRUE (text.empty());
}

TEST (HostileFiles, SettingsFilesGiveTheDefaults)
{
    for (const auto& h : hostileFiles)
    {
        TempFolder temp;
        const auto file = temp["Settings/DrivemodellerCellaro.setting"];
        place (file, h.kind, "torvelPluginProperty");
        EditorSettings settings;
        // The fields start at non-default values, so the checks prove that loadSettings resets
        // them to 650 by 650 and false rather than leaving them untouched.
        settings.defaultWidth = 1;
        settings.v100Copied = true;
        settings.loadSettings (file);
        EXPECT_EQ (settings.defaultWidth, 650) << h.name;
        EXPECT_EQ (settings.defaultHeight, 650) << h.name;
        EXPECT_FALSE (settings.v100Copied) << h.name;
    }
}

TEST (HostileFiles, PresetFilesAreRefusedAndShowNoMark)
{
    for (const auto& h : hostileFiles)
    {
        TempFolder temp;
        ProcessorHarness harness;
        harness.prepare (48000.0, 256);
        EditorInterface& editor = harness.processor;
        // This snapshot of the whole state is compared at the end to show that nothing was
        // applied.
        const auto before = editor.createPresetXml()->toString();
        const auto folder = temp["Presets"];
        const auto file = folder.getChildFile ("Tight Riffs.tvdcp");
        // The hostile file takes the fresh instance's preset path, "Tight Riffs.tvdcp", so the
        // rescan below finds it as the current preset.
        place (file, h.kind, "torvelPatch");

        // The preset box reads the current preset for its "*" as soon as the editor opens.
        PresetLibrary library (editor, folder, folder.getChildFile ("Init.tvdcp"));
        library.rescan();
        // An unreadable current preset must not be shown as modified.
        EXPECT_FALSE (library.currentPresetLabel().endsWith ("*")) << h.name;

        // Loading it is refused with a message to show, and the sound stays exactly as it was.
        const auto outcome = library.loadPresetFile (file);
        EXPECT_FALSE (outcome.applied) << h.name;
        EXPECT_TRUE (outcome.showMessage) << h.name;
        EXPECT_EQ (editor.createPresetXml()->toString(), before) << h.name;
    }
}

TEST (HostileFiles, FactoryFoldersWithThemInstallTheRest)
{
    for (const auto& h : hostileFiles)
    {
        TempFolder temp;
        const auto source = temp["Default/Ver.1.0.0"];
        // One good preset sits beside the hostile one. It must still arrive in User whatever
        // happens to the other file.
        temp.write ("Default/Ver.1.0.0/Clean.tvdcp", "<torvelPatch/>");
        place (source.getChildFile ("Odd.tvdcp"), h.kind, "torvelPatch");
        FactoryPresetInstaller::Sources sources;
        sources.versionedFolder = source;
        FactoryPresetInstaller installer (sources, temp["User"]);
        bool copied = false;
        const auto report = installer.installDefaultPresets (false, copied);
        EXPECT_TRUE (temp["User/Clean.tvdcp"].existsAsFile()) << h.name;
        // The deep file is only copied (never parsed here); the others are not files to copy.
        EXPECT_EQ (report.failed(), h.kind != Kind::deep) << h.name;
    }
}

TEST (HostileFiles, ImpulseFilesAreRefused)
{
    for (const auto& h : hostileFiles)
    {
        // Only the non-regular kinds are checked here.
        if (h.kind == Kind::deep)
            continue;
        TempFolder temp;
        const auto file = temp["impulse.wav"];
        place (file, h.kind, "r");
        WavFileReader reader;
        // Probe and read both return false and report notFound for a device or FIFO, the same
        // status as a missing file.
        EXPECT_FALSE (reader.probe (file.getFullPathName().toRawUTF8())) << h.name;
        EXPECT_EQ (reader.getStatus(), WavFileReader::Status::notFound) << h.name;
        EXPECT_FALSE (reader.read (file.getFullPathName().toRawUTF8())) << h.name;
        EXPECT_EQ (reader.getStatus(), WavFileReader::Status::notFound) << h.name;
    }
}

// The impulse path is set to a FIFO through text parameter 0, and one block is processed. The
// harness then leaves scope, taking the loader's worker with it. A block anywhere here would show
// as a hung test, not as a failed assertion, so reaching SUCCEED is the whole check.
TEST (HostileFiles, AFifoSetAsTheImpulseNeitherHangsTheLoaderNorTheRemoval)
{
    TempFolder temp;
    const auto fifo = temp["impulse.wav"];
    place (fifo, Kind::fifo, "r");
    {
        ProcessorHarness harness;
        harness.prepare (48000.0, 256);
        harness.processor.setTextParameter (0, fifo.getFullPathName());
        auto buffer = harness.constant (256, 0.1f, 0.1f);
        harness.process (buffer);
    } // the processor goes, with its loader's worker
    SUCCEED();
}
#endif
