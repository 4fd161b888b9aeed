// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/presets/FolderScanner.h"
#include "plugin/presets/NaturalFileOrder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
// The menu as text: "[a: x1 x2] y" with item ids after '#'.
juce::String describe (const std::vector<FileMenuEntry>& entries)
{
    // Builds the menu as one string so a whole tree compares in a single EXPECT: a submenu becomes
    // "[text: children]" through a recursive call, a leaf becomes "text#id", and siblings are
    // joined by single spaces.
    juce::StringArray parts;
    for (const auto& e : entries)
        parts.add (e.isSubmenu() ? "[" + e.text + ": " + describe (e.submenu) + "]"
                                 : e.text + "#" + juce::String (e.itemId));
    return parts.joinIntoString (" ");
}
} // namespace

// naturalFileOrder acts as a strict less-than: equal names give false ("same"/"same"), and of two
// orders only one is true.
TEST (NaturalFileOrder, ComparesDigitRunsByValueAndIgnoresCase)
{
    struct Case
    {
        const char *first, *second;
        bool before;
    };
    // Digit runs compare by value ("x9" before "x10", "x0010" after "x9"). On equal values the run
    // with more leading zeros comes first ("x01" before "x1"). Letters compare without case ("a"
    // before "B"), and only a tie falls back to case, with uppercase first ("Crunch" before
    // "crunch"). The twenty-digit run is larger than a 64-bit integer holds (about 1.8e19), so
    // this pair checks that long runs still order by value.
    const Case cases[] = {
        { "x9", "x10", true },
        { "x10", "x9", false },
        { "a", "B", true },
        { "B", "a", false },
        { "Lead 2", "Lead 10", true },
        { "x09", "x10", true },
        { "x0010", "x9", false },
        { "abc", "abcd", true },
        { "Crunch", "crunch", true },
        { "crunch", "Crunch", false },
        { "99999999999999999999", "100000000000000000000", true },
        { "same", "same", false },
        { "cab 2", "cab 10", true },
        { "x1", "x01", false },
        { "x01", "x1", true },
        { "v9z", "v10a", true },
    };
    // Each name is wrapped as "/p/<name>.tvdcp", so both files share a folder and extension and
    // only the names decide the order.
    for (const auto& c : cases)
        EXPECT_EQ (naturalFileOrder (juce::File ("/p/" + juce::String (c.first) + ".tvdcp"),
                                     juce::File ("/p/" + juce::String (c.second) + ".tvdcp")),
                   c.before)
            << c.first << " / " << c.second;
    // Whole file names are compared, extensions included.
    EXPECT_TRUE (naturalFileOrder (juce::File ("/f/room 1.wav"), juce::File ("/f/room.wav")));
    // At the fifth character the names differ: ' ' (0x20) sorts before '.' (0x2E), so "room 1.wav"
    // comes first.
    EXPECT_FALSE (naturalFileOrder (juce::File ("/f/room.wav"), juce::File ("/f/room 1.wav")));
}

// Each test gets a fresh TempFolder. scan() fills the fixture's tree and returns its text form.
struct FolderScan : ::testing::Test
{
    juce::String scan (bool recurse = true)
    {
        FolderScanner scanner;
        // The extension is given without its dot and matches regardless of case, as "UPPER.TVDCP"
        // shows in the first test.
        scanner.scan (temp.folder, "tvdcp", recurse, tree);
        return describe (tree.entries);
    }

    TempFolder temp;
    FileMenuTree tree;
};

// At every level, submenus come before files, and both are in natural order. Ids are numbered
// depth-first through the submenus before the level's own files: a/deeper/d is 1, a/a1 is 2, B's
// files are 3 and 4, and the top-level files are 5 to 7. notes.txt is left out, and the menu text
// has no extension.
TEST_F (FolderScan, SubmenusComeFirstInNaturalOrderAndIdsRunThroughThemFirst)
{
    temp.write ("x10.tvdcp");
    temp.write ("x9.tvdcp");
    temp.write ("B/b2.tvdcp");
    temp.write ("B/b10.tvdcp");
    temp.write ("a/a1.tvdcp");
    temp.write ("a/deeper/d.tvdcp");
    temp.write ("notes.txt");
    temp.write ("UPPER.TVDCP");

    EXPECT_EQ (scan(), "[a: [deeper: d#1] a1#2] [B: b2#3 b10#4] UPPER#5 x9#6 x10#7");
    // tree.files is indexed by id minus one: b2 has id 3 and sits at files[2], x10 has id 7 and
    // sits at files[6].
    ASSERT_EQ (tree.files.size(), 7u);
    EXPECT_EQ (tree.files[2], temp["B/b2.tvdcp"]);
    EXPECT_EQ (tree.files[6], temp["x10.tvdcp"]);
    EXPECT_FALSE (tree.truncated);

    // Rescanning into the same tree replaces its contents and restarts the ids at 1. Without
    // recursion, subfolders are left out altogether rather than shown as empty submenus.
    EXPECT_EQ (scan (false), "UPPER#1 x9#2 x10#3");
}

// Any name starting with a dot is skipped, folder or file. Nothing under ".git" is listed, even
// though its file has the right extension.
TEST_F (FolderScan, HiddenEntriesAreSkipped)
{
    temp.write (".hidden.tvdcp");
    temp.write (".git/inside.tvdcp");
    temp.write (".Preset.tvdcp.part");
    temp.write ("shown.tvdcp");
    EXPECT_EQ (scan(), "shown#1");
}

// Links and permissions as POSIX has them.
#ifndef _WIN32
TEST_F (FolderScan, ALinkLoopListsEveryRealFolderOnce)
{
    // Sub/Back points at the scanned root and Sub/Self at Sub itself, giving two cycles. Dangling
    // points at a path that does not exist.
    temp.write ("top.tvdcp");
    temp.write ("Sub/inner.tvdcp");
    ASSERT_EQ (
        ::symlink (temp.folder.getFullPathName().toRawUTF8(), temp["Sub/Back"].getFullPathName().toRawUTF8()),
        0);
    ASSERT_EQ (
        ::symlink (temp["Sub"].getFullPathName().toRawUTF8(), temp["Sub/Self"].getFullPathName().toRawUTF8()),
        0);
    ASSERT_EQ (::symlink ("/nonexistent/target", temp["Dangling"].getFullPathName().toRawUTF8()), 0);

    // The looping links appear as empty submenus and are not entered again, so inner and top each
    // get exactly one id. The dangling link is not listed at all.
    EXPECT_EQ (scan(), "[Sub: [Back: ] [Self: ] inner#1] top#2");
}
#endif

// The path is d0/d1/…/d19/deep.tvdcp, twenty folders down. Under the first limit of 3, only
// d0/shallow.tvdcp survives, and the scan reports truncated.
TEST_F (FolderScan, DepthAndEntryCountAreBounded)
{
    juce::String path;
    for (int level = 0; level < 20; ++level)
        path += "d" + juce::String (level) + "/";
    temp.write (path + "deep.tvdcp");
    temp.write ("d0/shallow.tvdcp");

    FolderScanner scanner (FolderScanner::Limits{ 3, 1000 });
    scanner.scan (temp.folder, "tvdcp", true, tree);
    EXPECT_TRUE (tree.truncated);
    ASSERT_EQ (tree.files.size(), 1u);
    EXPECT_EQ (tree.files[0], temp["d0/shallow.tvdcp"]);

    for (int i = 0; i < 30; ++i)
        temp.write ("many/p" + juce::String (i) + ".tvdcp");
    // Thirty files against a second limit of 10: the scan stops at no more than 10 files and again
    // reports truncated.
    FolderScanner small (FolderScanner::Limits{ 12, 10 });
    small.scan (temp["many"], "tvdcp", true, tree);
    EXPECT_TRUE (tree.truncated);
    EXPECT_LE (tree.files.size(), 10u);
}

// A folder that does not exist yields an empty menu, not an error.
TEST_F (FolderScan, AMissingOrUnreadableFolderListsNothing)
{
    FolderScanner scanner;
    scanner.scan (temp["missing"], "tvdcp", true, tree);
    EXPECT_TRUE (tree.entries.empty());

#ifndef _WIN32
    temp.write ("Locked/in.tvdcp");
    temp.write ("open.tvdcp");
    temp["Locked"].setReadOnly (true, false);
    ::chmod (temp["Locked"].getFullPathName().toRawUTF8(), 0);
    const auto listing = scan();
    ::chmod (temp["Locked"].getFullPathName().toRawUTF8(), 0755);
    // Root ignores permission bits, so the expected listing depends on the effective uid. For
    // other users, the unreadable folder still shows as an empty submenu.
    if (::geteuid() == 0)
        EXPECT_EQ (listing, "[Locked: in#1] open#2"); // root reads every folder
    else
        EXPECT_EQ (listing, "[Locked: ] open#1");
#endif
}
