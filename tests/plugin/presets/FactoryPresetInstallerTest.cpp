// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/presets/FactoryPresetInstaller.h"
#include "plugin/presets/EditorSettings.h"
#include "plugin/presets/PresetDocumentCache.h"
#include "support/PackedArchive.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <winioctl.h>
#endif

namespace
{
#ifdef _WIN32
// A link from one folder to another as Windows makes them: a directory link where the system
// allows one without privileges, else a junction (which any user may make on NTFS).
bool makeFolderLink (const juce::File& target, const juce::File& link)
{
    // Tries a directory symbolic link first, then falls back to an NTFS junction. Returns true
    // only when the link exists as a folder.
    const auto targetPath = target.getFullPathName();
    constexpr DWORD unprivileged = 0x2; // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    // Some systems (Wine) report success and make nothing: the link must be there.
    if (CreateSymbolicLinkW (link.getFullPathName().toWideCharPointer(), targetPath.toWideCharPointer(),
                             SYMBOLIC_LINK_FLAG_DIRECTORY | unprivileged)
        && link.isDirectory())
        return true;

    // A junction is an empty folder with reparse data set on it, so the folder is made first.
    if (!link.createDirectory())
        return false;
    // FILE_FLAG_BACKUP_SEMANTICS is needed to open a directory handle.
    // FILE_FLAG_OPEN_REPARSE_POINT opens the folder itself.
    const auto handle =
        CreateFileW (link.getFullPathName().toWideCharPointer(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    // The mount point's reparse data: the target in the NT namespace, then its printed form.
    const auto substitute = juce::String ("\\??\\") + targetPath;
    // Holds both names, each followed by a NUL.
    std::vector<WCHAR> names;
    for (const auto& name : { substitute, targetPath })
    {
        names.insert (names.end(), name.toWideCharPointer(), name.toWideCharPointer() + name.length());
        names.push_back (0);
    }
    const auto substituteBytes = (WORD) (substitute.length() * sizeof (WCHAR));
    const auto printBytes = (WORD) (targetPath.length() * sizeof (WCHAR));
    // A 16-byte header, then the names. The vector is zero-filled, so the reserved word at offset
    // 6, never written, is 0.
    std::vector<BYTE> buffer (16 + names.size() * sizeof (WCHAR));
    const auto put = [&buffer] (size_t at, auto value)
    { std::memcpy (buffer.data() + at, &value, sizeof (value)); };
    put (0, (DWORD) IO_REPARSE_TAG_MOUNT_POINT);
    // The data length counts everything after the first 8 header bytes.
    put (4, (WORD) (buffer.size() - 8));
    put (8, (WORD) 0);
    put (10, substituteBytes);
    // The printed name begins right after the substitute name and its NUL.
    put (12, (WORD) (substituteBytes + sizeof (WCHAR)));
    put (14, printBytes);
    std::memcpy (buffer.data() + 16, names.data(), names.size() * sizeof (WCHAR));
    DWORD returned = 0;
    const bool made = DeviceIoControl (handle, FSCTL_SET_REPARSE_POINT, buffer.data(), (DWORD) buffer.size(),
                                       nullptr, 0, &returned, nullptr);
    CloseHandle (handle);
    // On failure, the empty folder made above is removed.
    if (!made)
        link.deleteRecursively (false);
    return made && link.isDirectory();
}
#endif

// The editor's opening as far as presets go: settings read, presets installed, settings
// written when it closes.
struct FactoryInstall : ::testing::Test
{
    // Loads the settings, installs unforced, then saves. v100Copied is passed by reference, so the
    // installer's change to it is what gets saved.
    FactoryPresetInstaller::Report openAndCloseEditor()
    {
        EditorSettings settings;
        settings.loadSettings (settingsFile);
        FactoryPresetInstaller installer (sources, user);
        const auto report = installer.installDefaultPresets (false, settings.v100Copied);
        EXPECT_TRUE (settings.saveSettings (settingsFile).wasOk());
        return report;
    }

    juce::String text (const juce::String& relative) const
    {
        return user.getChildFile (relative).loadFileAsString();
    }

    TempFolder temp;
    // The user's preset folder. It is not created up front, so the tests can tell a missing folder
    // from an existing one.
    juce::File user = temp["Documents/Torvel/Presets/DrivemodellerCellaro"];
    juce::File settingsFile = temp["Documents/Torvel/Settings/DrivemodellerCellaro.setting"];
    juce::File versioned = temp["opt/Torvel/Default Presets/DrivemodellerCellaro/Ver.1.0.0"];
    juce::File general = temp["opt/Torvel/Default Presets/DrivemodellerCellaro/All"];
    FactoryPresetArchive embedded =
        packedArchive ({ { "Init.tvdcp", "built-in init" }, { "Clean/Glass.tvdcp", "built-in glass" } });
    // Versioned set, general set and built-in archive. The archive stays null until a test sets
    // it.
    FactoryPresetInstaller::Sources sources{ versioned, general, nullptr };
};
} // namespace

// The general set is copied only into a missing user folder. On the second run the folder exists,
// so the deleted file stays gone.
TEST_F (FactoryInstall, WithoutTheVersionedSetTheGeneralSetFillsAMissingUserFolder)
{
    temp.write ("opt/Torvel/Default Presets/DrivemodellerCellaro/All/Clean/Old.tvdcp", "general");
    auto report = openAndCloseEditor();
    EXPECT_EQ (report.installed, 1);
    EXPECT_EQ (text ("Clean/Old.tvdcp"), "general");

    // The folder exists now: the general set is not copied again.
    user.getChildFile ("Clean/Old.tvdcp").deleteFile();
    report = openAndCloseEditor();
    EXPECT_EQ (report.installed, 0);
    EXPECT_FALSE (user.getChildFile ("Clean/Old.tvdcp").exists());
}

// The versioned set wins over the general set and skips hidden files. It installs again only once
// the settings file, and with it v100Copied, is gone.
TEST_F (FactoryInstall, TheVersionedSetInstallsOnceAndAgainAfterTheSettingsFileIsLost)
{
    temp.write ("opt/Torvel/Default Presets/DrivemodellerCellaro/Ver.1.0.0/Lead/Soar.tvdcp", "versioned");
    temp.write ("opt/Torvel/Default Presets/DrivemodellerCellaro/Ver.1.0.0/.hidden", "no");
    temp.write ("opt/Torvel/Default Presets/DrivemodellerCellaro/All/General.tvdcp", "general");

    EXPECT_EQ (openAndCloseEditor().installed, 1);
    EXPECT_EQ (text ("Lead/Soar.tvdcp"), "versioned");
    EXPECT_FALSE (user.getChildFile ("General.tvdcp").exists());
    EXPECT_FALSE (user.getChildFile (".hidden").exists());
    EXPECT_TRUE (settingsFile.loadFileAsString().contains ("v100Copied=\"true\""));

    user.getChildFile ("Lead/Soar.tvdcp").deleteFile();
    EXPECT_EQ (openAndCloseEditor().installed, 0);
    EXPECT_FALSE (user.getChildFile ("Lead/Soar.tvdcp").exists());

    settingsFile.deleteFile();
    EXPECT_EQ (openAndCloseEditor().installed, 1);
    EXPECT_EQ (text ("Lead/Soar.tvdcp"), "versioned");
}

// A user's edited file is kept whether forced or not. Files new to the user are still added, and
// v100Copied is set.
TEST_F (FactoryInstall, AUsersFileOfAFactoryNameIsNeverOverwritten)
{
    temp.write ("opt/Torvel/Default Presets/DrivemodellerCellaro/Ver.1.0.0/Lead/Soar.tvdcp", "factory soar");
    temp.write ("opt/Torvel/Default Presets/DrivemodellerCellaro/Ver.1.0.0/Lead/New.tvdcp", "factory new");
    user.getChildFile ("Lead").createDirectory();
    user.getChildFile ("Lead/Soar.tvdcp").replaceWithText ("my edit");

    for (bool force : { false, true })
    {
        EditorSettings settings;
        FactoryPresetInstaller installer (sources, user);
        const auto report = installer.installDefaultPresets (force, settings.v100Copied);
        EXPECT_TRUE (settings.v100Copied);
        EXPECT_FALSE (report.failed());
        EXPECT_EQ (text ("Lead/Soar.tvdcp"), "my edit");
        EXPECT_EQ (text ("Lead/New.tvdcp"), "factory new");
    }
}

// The built-in archive is used when there is no versioned folder. A user's file of the same name
// is counted as kept, not installed.
TEST_F (FactoryInstall, TheBuiltInSetStandsInForAMissingCommonFolder)
{
    sources.embedded = &embedded;
    user.getChildFile ("Clean").createDirectory();
    user.getChildFile ("Clean/Glass.tvdcp").replaceWithText ("mine");

    const auto report = openAndCloseEditor();
    EXPECT_EQ (report.installed, 1);
    EXPECT_EQ (report.kept, 1);
    EXPECT_EQ (text ("Init.tvdcp"), "built-in init");
    EXPECT_EQ (text ("Clean/Glass.tvdcp"), "mine");
    EXPECT_TRUE (settingsFile.loadFileAsString().contains ("v100Copied=\"true\""));

    // A common folder's versioned set takes precedence over the built-in one.
    settingsFile.deleteFile();
    // Once a versioned folder exists, its presets install and the built-in Init.tvdcp does not
    // come back.
    temp.write ("opt/Torvel/Default Presets/DrivemodellerCellaro/Ver.1.0.0/Packaged.tvdcp", "packaged");
    user.getChildFile ("Init.tvdcp").deleteFile();
    openAndCloseEditor();
    EXPECT_EQ (text ("Packaged.tvdcp"), "packaged");
    EXPECT_FALSE (user.getChildFile ("Init.tvdcp").exists());
}

// A file named Clean blocks Clean/Glass.tvdcp. The failure is listed and v100Copied stays false,
// so the next opening tries again, while Init.tvdcp is still installed.
TEST_F (FactoryInstall, AFailedInstallIsReportedAndTriedAgainNextTime)
{
    sources.embedded = &embedded;
    temp.write ("Documents/Torvel/Presets/DrivemodellerCellaro/Clean", "a file where a folder belongs");
    EditorSettings settings;
    FactoryPresetInstaller installer (sources, user);
    const auto report = installer.installDefaultPresets (false, settings.v100Copied);
    EXPECT_FALSE (settings.v100Copied);
    ASSERT_EQ (report.failures.size(), 1);
    EXPECT_TRUE (report.failures[0].contains ("Glass.tvdcp")) << report.failures[0];
    EXPECT_EQ (text ("Init.tvdcp"), "built-in init");
}

TEST_F (FactoryInstall, ALinkLoopInAFactoryFolderEnds)
{
    temp.write ("opt/Torvel/Default Presets/DrivemodellerCellaro/Ver.1.0.0/Sub/p.tvdcp", "p");
#ifdef _WIN32
    if (!makeFolderLink (versioned, versioned.getChildFile ("Sub/Loop")))
        GTEST_SKIP() << "this system makes neither directory links nor junctions";
#else
    // Sub/Loop points back to the versioned folder itself, which makes a cycle.
    ASSERT_TRUE (versioned.createSymbolicLink (versioned.getChildFile ("Sub/Loop"), true));
#endif
    bool copied = false;
    FactoryPresetInstaller (sources, user).installDefaultPresets (false, copied);
    EXPECT_TRUE (copied);
    EXPECT_EQ (text ("Sub/p.tvdcp"), "p");
    // The loop's folder is not copied, so the walk ends after one pass.
    EXPECT_FALSE (user.getChildFile ("Sub/Loop").exists()); // the way back is not walked again
}

// The settings document must match byte for byte, with CRLF line ends and the default height of
// 650.
TEST (EditorSettings, WritesTheDocumentExactlyAndReadsItBack)
{
    TempFolder temp;
    const auto file = temp["Settings/DrivemodellerCellaro.setting"];
    EditorSettings settings;
    settings.defaultWidth = 975;
    settings.v100Copied = true;
    ASSERT_TRUE (settings.saveSettings (file).wasOk());
    EXPECT_EQ (file.loadFileAsString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
                                        "<torvelPluginProperty>\r\n"
                                        "  <PluginProperties defaultWidth=\"975\" defaultHeight=\"650\"/>\r\n"
                                        "  <PresetProperties v100Copied=\"true\"/>\r\n"
                                        "</torvelPluginProperty>\r\n");

    EditorSettings read;
    read.loadSettings (file);
    EXPECT_EQ (read.defaultWidth, 975);
    // Reading takes the height from the width, so 975 comes back for both.
    EXPECT_EQ (read.defaultHeight, 975); // the window is square: the width decides
    EXPECT_TRUE (read.v100Copied);
}

// Each case starts from width 1 and the opposite v100Copied, so a value the load does not set
// shows up as a mismatch.
TEST (EditorSettings, MissingBrokenOrHostileFilesGiveTheDefaults)
{
    TempFolder temp;
    struct Case
    {
        const char* name;
        juce::String text;
        int width, height;
        bool copied;
    };
    // Widths are clamped: 99999 gives 1300 and -5 gives 650. The root name is not checked.
    const Case cases[] = {
        { "missing", {}, 650, 650, false },
        { "not xml", "garbage", 650, 650, false },
        { "other root kept", "<x><PluginProperties defaultWidth=\"800\"/></x>", 800, 800, false },
        { "no children", "<torvelPluginProperty/>", 650, 650, false },
        { "huge width", "<r><PluginProperties defaultWidth=\"99999\" defaultHeight=\"-5\"/></r>", 1300, 1300,
          false },
        { "negative width", "<r><PluginProperties defaultWidth=\"-5\" defaultHeight=\"99999\"/></r>", 650,
          650, false },
        { "odd square", "<r><PluginProperties defaultWidth=\"700\" defaultHeight=\"1200\"/></r>", 700, 700,
          false },
        { "copied yes", "<r><PresetProperties v100Copied=\"true\"/></r>", 650, 650, true },
        { "too large", "<r>" + juce::String::repeatedString (" ", 2 << 20) + "</r>", 650, 650, false },
    };
    for (const auto& c : cases)
    {
        const auto file = temp[juce::String (c.name) + ".setting"];
        if (c.text.isNotEmpty())
            file.replaceWithText (c.text);
        EditorSettings s;
        s.defaultWidth = 1;
        s.v100Copied = !c.copied;
        s.loadSettings (file);
        EXPECT_EQ (s.defaultWidth, c.width) << c.name;
        EXPECT_EQ (s.defaultHeight, c.height) << c.name;
        EXPECT_EQ (s.v100Copied, c.copied) << c.name;
    }
}

// A file standing where the Settings folder belongs makes the write fail. The message must name
// the settings file.
TEST (EditorSettings, AFailedWriteSaysWhichFileAndWhy)
{
    TempFolder temp;
    temp.write ("Settings", "a file where the folder belongs");
    const auto result = EditorSettings().saveSettings (temp["Settings/DrivemodellerCellaro.setting"]);
    EXPECT_TRUE (result.failed());
    EXPECT_TRUE (result.getErrorMessage().contains ("DrivemodellerCellaro.setting"))
        << result.getErrorMessage();
}

// The cache parses again only when the file changes on disk. A failed parse is remembered too, so
// two gets count once.
TEST (PresetDocumentCache, ParsesAFileOncePerChangeOnDisk)
{
    TempFolder temp;
    const auto file = temp.write ("p.tvdcp", "<torvelPatch version=\"1.0\"/>");
    PresetDocumentCache cache;
    for (int i = 0; i < 50; ++i)
        ASSERT_NE (cache.get (file), nullptr);
    EXPECT_EQ (cache.getParseCount(), 1);

    file.replaceWithText ("<torvelPatch version=\"2.0\"/>");
    // The time is moved 10 seconds ahead, so the change is seen even within the file system's
    // timestamp resolution.
    file.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (10));
    EXPECT_EQ (cache.get (file)->getStringAttribute ("version"), "2.0");
    EXPECT_EQ (cache.getParseCount(), 2);

    file.replaceWithText ("not xml");
    EXPECT_EQ (cache.get (file), nullptr);
    EXPECT_EQ (cache.get (file), nullptr);
    EXPECT_EQ (cache.getParseCount(), 3);

    // A deleted file gives null.
    file.deleteFile();
    EXPECT_EQ (cache.get (file), nullptr);
}
