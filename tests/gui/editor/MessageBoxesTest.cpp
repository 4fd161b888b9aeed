// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/MessageBoxes.h"

#include <gtest/gtest.h>

// The fixed texts of the editor's messages, and what a yes/no box's raw result means.
namespace
{
using namespace Torvel::Dialogs;

TEST (MessageBoxes, Texts)
{
    EXPECT_EQ (
        newerPresetText(),
        "was made using a newer version of Drivemodeller Cellaro\nTo use this preset correctly, please "
        "install the newest version from: \nwww.example.com/torvel/downloads");
    EXPECT_EQ (overwriteTitle ("Crunch Lead"), "Crunch Lead is already exist.");
    EXPECT_EQ (overwriteTitle (""), " is already exist.");
    EXPECT_STREQ (overwriteQuestion, "Are you sure you want to overwrite this preset?");
    EXPECT_STREQ (manualNotFoundText, "User Manual not found");
    EXPECT_STREQ (impulsePathTooLongTitle, "Impulse Response file name or location is too long");
    EXPECT_STREQ (impulsePathTooLongText, "Please choose another location with shorter name or location.");
    EXPECT_STREQ (impulseFormatTitle, "Impulse Response file format not recognised");
    EXPECT_STREQ (impulseFormatText, "Please choose another file.");
}

// Exactly one raw result is "YES"; every other (the second button, Escape, anything unknown)
// is not. The desktop tests click the real box.
TEST (MessageBoxes, OneRawResultMeansYes)
{
    int yes = 0;
    for (int raw = -2; raw <= 3; ++raw)
        yes += isYesResult (raw) ? 1 : 0;
    EXPECT_EQ (yes, 1);
}
} // namespace
