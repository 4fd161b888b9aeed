// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/presets/DesktopOpener.h"
#include "plugin/AppInfo.h"
#include "plugin/presets/DetachedProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace
{
// A stand-in for the opener that writes the argument it got into a file. Windows runs no
// shell scripts: there this test binary itself stands in (see TestMain).
struct RecordingOpener
{
    // On POSIX, writes a shell script that prints its first argument to record.part and then
    // renames it to record. The rename means argument() never sees a half-written file.
    RecordingOpener()
    {
#ifdef _WIN32
        SetEnvironmentVariableW (L"CELLARO_TEST_RECORD_ARGUMENTS",
                                 record.getFullPathName().toWideCharPointer());
#else
        // printf '%s' prints the argument with no added newline and no escape processing, so the
        // record compares equal to the path given.
        program.replaceWithText ("#!/bin/sh\nprintf '%s' \"$1\" > \"" + record.getFullPathName()
                                     + ".part\"\nmv \"" + record.getFullPathName() + ".part\" \""
                                     + record.getFullPathName() + "\"\n",
                                 false, false, "\n");
        program.setExecutePermission (true);
#endif
    }

    // Clears the environment variable, so it does not outlast this opener into later tests in the
    // same process.
    ~RecordingOpener()
    {
#ifdef _WIN32
        SetEnvironmentVariableW (L"CELLARO_TEST_RECORD_ARGUMENTS", nullptr);
#endif
    }

    /** The recorded argument, waiting (generously: a new process under load) for the
        background opener to finish. */
    juce::String argument() const
    {
        // Waits at most 6000 × 10 ms, about 60 seconds. If the record never appears, an empty
        // string comes back and the comparison fails.
        for (int i = 0; i < 6000 && !record.existsAsFile(); ++i)
            juce::Thread::sleep (10);
        return record.loadFileAsString();
    }

#ifdef _WIN32
    // What a shell would read: variables, command separators, escapes, substitutions.
    static constexpr const char* oddName = "odd $(touch pwned) %PATH% & echo pwned ^ `x` ; 'q'.pdf";
#else
    // Holds a command substitution, quotes and backticks. If any shell parsed the path, the touch
    // would create a file named pwned.
    static constexpr const char* oddName = "odd $(touch pwned) \"name\" `x`.pdf";
#endif

    // Declared before program and record, whose initialisers call temp. Members are initialised in
    // declaration order.
    TempFolder temp;
#ifdef _WIN32
    juce::File program = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
#else
    juce::File program = temp["xdg-open-stand-in"];
#endif
    juce::File record = temp["argument"];
};
} // namespace

// The path must arrive as one argument, byte for byte, with nothing in it run by a shell.
TEST (DesktopOpener, HandsThePathToTheOpenerAsItIsWithoutAShellReadingIt)
{
    RecordingOpener opener;
    const auto manual = opener.temp.write (RecordingOpener::oddName, "%PDF");
    manual.setExecutePermission (true); // never run, even when marked executable
    // The second argument names the program to run in place of the system's opener.
    ASSERT_TRUE (DesktopOpener::open (manual, opener.program.getFullPathName()).wasOk());
    EXPECT_EQ (opener.argument(), manual.getFullPathName());
    // pwned is looked for both in the temporary folder and in the working directory, since a shell
    // could run the touch in either.
    EXPECT_FALSE (opener.temp["pwned"].exists());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists());
}

// Fails before running anything. The message must name the missing file.
TEST (DesktopOpener, AMissingFileIsReported)
{
    RecordingOpener opener;
    const auto result = DesktopOpener::open (opener.temp["missing.pdf"], opener.program.getFullPathName());
    EXPECT_TRUE (result.failed());
    EXPECT_TRUE (result.getErrorMessage().contains ("missing.pdf"));
}

// Every address that is not http or https is refused, the empty string included.
TEST (DesktopOpener, OnlyHttpAndHttpsAddressesAreOpened)
{
    for (const char* address : { "file:///etc/passwd", "javascript:alert(1)", "ms-settings:", "C:\\x.exe",
                                 "\\\\server\\share\\x.exe", "ftp://example.com/", "" })
        EXPECT_TRUE (DesktopOpener::openWebAddress (address).failed()) << address;
}

// The decision rests on the last extension, without regard to case. "RUN.BAT" and "Manual.pdf.lnk"
// are programs; a bare "exe" with no dot is not.
TEST (DesktopOpener, WindowsProgramTypesAreKnownByTheirExtension)
{
    const struct
    {
        const char* name;
        bool program;
    } cases[] = { { "setup.exe", true },      { "RUN.BAT", true },  { "x.cmd", true },
                  { "Manual.pdf.lnk", true }, { "site.url", true }, { "a.ps1", true },
                  { "s.scr", true },          { "i.msi", true },    { "Manual.pdf", false },
                  { "Glass.tvdcp", false },   { "notes", false },   { "exe", false },
                  { "read.me.txt", false } };
    for (const auto& c : cases)
        EXPECT_EQ (
            DesktopOpener::isProgramType (juce::File::getCurrentWorkingDirectory().getChildFile (c.name)),
            c.program)
            << c.name;
}

// The rules Windows programs read their command line by (backslashes count only before a quote).
TEST (DesktopOpener, AWindowsArgumentIsQuotedSoThatItReadsBackExactly)
{
    const struct
    {
        const char* argument;
        const char* quoted;
    } cases[] = {
        { "C:\\Presets\\a b.pdf", "\"C:\\Presets\\a b.pdf\"" },
        { "C:\\Presets\\", "\"C:\\Presets\\\\\"" },
        { "\\\\server\\share", "\"\\\\server\\share\"" },
        { "say \"hi\"", "\"say \\\"hi\\\"\"" },
        { "a\\\"b", "\"a\\\\\\\"b\"" },
        { "%PATH% & ^x", "\"%PATH% & ^x\"" },
        { "", "\"\"" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (DesktopOpener::quotedArgument (c.argument), c.quoted) << c.argument;
}

#ifdef _WIN32
// With the default opener, program types are refused before opening, and the message mentions
// "program".
TEST (DesktopOpener, AProgramIsNeverRunByTheDesktop)
{
    TempFolder temp;
    for (const char* name : { "setup.exe", "run.bat", "Manual.pdf.lnk" })
    {
        const auto file = temp.write (name, "MZ");
        const auto result = DesktopOpener::open (file);
        EXPECT_TRUE (result.failed()) << name;
        EXPECT_TRUE (result.getErrorMessage().contains ("program")) << result.getErrorMessage();
    }
}
#endif

// Adds manual copies one by one, so each step shows that a higher-ranked place wins over the ones
// found before it.
TEST (UserManual, IsFoundInTheCommonFolderThenTheUsersOwnThenInsideTheBundle)
{
    TempFolder temp;
    // Points the common folder into the temporary folder. It is reset at the end, so later tests
    // see the default.
    AppInfo::setCommonDataFolder (temp["common"]);
#if JUCE_LINUX || JUCE_BSD
    // Saved, so that it is restored or unset at the end of the test.
    const auto dataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    setenv ("XDG_DATA_HOME", temp["data"].getFullPathName().toRawUTF8(), 1);
    EXPECT_EQ (UserManual::userManualsFolder(), temp["data/Torvel/User Manuals"]);
#endif
    const auto vst3Binary =
        temp.write ("Drivemodeller Cellaro.vst3/Contents/x86_64-linux/Drivemodeller Cellaro.so");
    const auto lv2Binary = temp.write ("Drivemodeller Cellaro.lv2/libDrivemodeller Cellaro.so");
    EXPECT_EQ (UserManual::fileName(), "DrivemodellerCellaro Manual.pdf");
    // No manual exists anywhere yet, so an empty File is returned.
    EXPECT_EQ (UserManual::locate (vst3Binary), juce::File());

    const auto inVst3 =
        temp.write ("Drivemodeller Cellaro.vst3/Contents/Resources/DrivemodellerCellaro Manual.pdf");
    const auto inLv2 = temp.write ("Drivemodeller Cellaro.lv2/DrivemodellerCellaro Manual.pdf");
    // A VST3 bundle keeps the manual in Contents/Resources; an LV2 bundle keeps it in the bundle
    // folder itself.
    EXPECT_EQ (UserManual::locate (vst3Binary), inVst3);
    EXPECT_EQ (UserManual::locate (lv2Binary), inLv2);

#if JUCE_LINUX || JUCE_BSD
    // An install without root puts it into the user's data folder, before the bundles.
    const auto own = temp.write ("data/Torvel/User Manuals/DrivemodellerCellaro Manual.pdf");
    // The user's own copy now wins over the bundle. A standalone binary outside any bundle finds
    // it too.
    EXPECT_EQ (UserManual::locate (vst3Binary), own);
    const auto standalone = temp.write ("bin/drivemodeller-cellaro");
    EXPECT_EQ (UserManual::locate (standalone), own);
#endif

    const auto common = temp.write ("common/Torvel/User Manuals/DrivemodellerCellaro Manual.pdf");
    // The common folder's copy wins over both the user's copy and the bundle's copy.
    EXPECT_EQ (UserManual::locate (vst3Binary), common);
    AppInfo::setCommonDataFolder ({});
#if JUCE_LINUX || JUCE_BSD
    if (dataHome.isEmpty())
        unsetenv ("XDG_DATA_HOME");
    else
        setenv ("XDG_DATA_HOME", dataHome.toRawUTF8(), 1);
#endif
}

#if JUCE_LINUX
namespace
{
/** The processes whose parent is this one (running or ended but not collected). */
juce::StringArray childrenOfThisProcess()
{
    // Reads each thread's children file under /proc/self/task, since each file lists only the
    // children of that thread. The PIDs are separated by spaces.
    juce::StringArray children;
    for (const auto& task : juce::RangedDirectoryIterator (juce::File ("/proc/self/task"), false, "*",
                                                           juce::File::findDirectories))
        children.addTokens (task.getFile().getChildFile ("children").loadFileAsString(), " \n", "");
    // Trailing separators leave empty tokens behind, so they are removed.
    children.removeEmptyStrings();
    return children;
}
} // namespace

// "Go to Preset Folder...", "User Manual" and "Visit Torvel" start an opener that ends by
// itself; none may stay behind as a child of the host, a zombie once it has ended.
TEST (DesktopOpener, LeavesNoChildBehind)
{
    RecordingOpener opener;
    const auto folder = opener.temp["Presets"];
    folder.createDirectory();
    // Children from before the test are excluded, so only processes started by the cases count.
    const auto before = childrenOfThisProcess();
    const auto newChildren = [&]
    {
        juce::StringArray fresh;
        for (const auto& child : childrenOfThisProcess())
            if (!before.contains (child))
                fresh.add (child);
        return fresh;
    };

    const auto savedPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    // A copy named xdg-open is put first in PATH, so openers that look xdg-open up by name reach
    // the recorder.
    const auto standIn = opener.temp["bin/xdg-open"];
    standIn.getParentDirectory().createDirectory();
    ASSERT_TRUE (opener.program.copyFileTo (standIn));
    standIn.setExecutePermission (true);
    setenv ("PATH", (standIn.getParentDirectory().getFullPathName() + ":" + savedPath).toRawUTF8(), 1);

    struct Case
    {
        const char* name;
        std::function<bool()> open;
        juce::String expected;
    };
    const Case cases[] = {
        { "folder", [&] { return DesktopOpener::open (folder).wasOk(); }, folder.getFullPathName() },
        { "web address", [&] { return DesktopOpener::openWebAddress ("https://example.com/x").wasOk(); },
          "https://example.com/x" },
        { "detached",
          [&] {
              return DetachedProcess::start ({ "xdg-open", "a b" }).wasOk();
          },
          "a b" },
    };
    for (const auto& c : cases)
    {
        // Deleting the record makes argument() wait for this case's run, not return the previous
        // case's argument.
        opener.record.deleteFile();
        ASSERT_TRUE (c.open()) << c.name;
        EXPECT_EQ (opener.argument(), c.expected) << c.name; // waits until the opener ran
        // Checked only after the record appeared, that is, after the opener ended, so a child left
        // behind here is a zombie that was never collected.
        EXPECT_TRUE (newChildren().isEmpty()) << c.name << ": " << newChildren().joinIntoString (" ");
    }
    // A program that cannot be found must be reported by start itself.
    EXPECT_TRUE (DetachedProcess::start ({ "no-such-program-here" }).failed());
    setenv ("PATH", savedPath.toRawUTF8(), 1);
}
#endif
