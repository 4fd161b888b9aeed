#include "plugin/presets/DesktopOpener.h"
#include "plugin/AppInfo.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
// A stand-in for xdg-open that writes the argument it got into a file.
struct RecordingOpener
{
    RecordingOpener()
    {
        script.replaceWithText ("#!/bin/sh\nprintf '%s' \"$1\" > \"" + record.getFullPathName()
                                    + ".part\"\nmv \"" + record.getFullPathName() + ".part\" \""
                                    + record.getFullPathName() + "\"\n",
                                false, false, "\n");
        script.setExecutePermission (true);
    }

    /** The recorded argument, waiting for the background opener to finish. */
    juce::String argument() const
    {
        for (int i = 0; i < 1000 && !record.existsAsFile(); ++i)
            juce::Thread::sleep (10);
        return record.loadFileAsString();
    }

    TempFolder temp;
    juce::File script = temp["xdg-open-stand-in"];
    juce::File record = temp["argument"];
};
} // namespace

TEST (DesktopOpener, HandsThePathToTheOpenerAsItIsWithoutAShellReadingIt)
{
    RecordingOpener opener;
    const auto manual = opener.temp.write ("odd $(touch pwned) \"name\" `x`.pdf", "%PDF");
    manual.setExecutePermission (true); // never run, even when marked executable
    ASSERT_TRUE (DesktopOpener::open (manual, opener.script.getFullPathName()).wasOk());
    EXPECT_EQ (opener.argument(), manual.getFullPathName());
    EXPECT_FALSE (opener.temp["pwned"].exists());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists());
}

TEST (DesktopOpener, AMissingFileIsReported)
{
    RecordingOpener opener;
    const auto result = DesktopOpener::open (opener.temp["missing.pdf"], opener.script.getFullPathName());
    EXPECT_TRUE (result.failed());
    EXPECT_TRUE (result.getErrorMessage().contains ("missing.pdf"));
}

TEST (UserManual, IsFoundInTheCommonFolderElseInsideTheBundle)
{
    TempFolder temp;
    AppInfo::setCommonDataFolder (temp["common"]);
    const auto vst3Binary =
        temp.write ("Drivemodeller Cellaro.vst3/Contents/x86_64-linux/Drivemodeller Cellaro.so");
    const auto lv2Binary = temp.write ("Drivemodeller Cellaro.lv2/libDrivemodeller Cellaro.so");
    EXPECT_EQ (UserManual::fileName(), "DrivemodellerCellaro Manual.pdf");
    EXPECT_EQ (UserManual::locate (vst3Binary), juce::File());

    const auto inVst3 =
        temp.write ("Drivemodeller Cellaro.vst3/Contents/Resources/DrivemodellerCellaro Manual.pdf");
    const auto inLv2 = temp.write ("Drivemodeller Cellaro.lv2/DrivemodellerCellaro Manual.pdf");
    EXPECT_EQ (UserManual::locate (vst3Binary), inVst3);
    EXPECT_EQ (UserManual::locate (lv2Binary), inLv2);

    const auto common = temp.write ("common/Torvel/User Manuals/DrivemodellerCellaro Manual.pdf");
    EXPECT_EQ (UserManual::locate (vst3Binary), common);
    AppInfo::setCommonDataFolder ({});
}
