// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// A folder listed as a menu, before any menu class exists: sub-folders become submenus (first,
// in natural order), then the folder's own files as items numbered 1, 2, 3 ... depth-first,
// so item id k shows files[k - 1]. The editor turns it into its popup menu.
struct FileMenuEntry
{
    juce::String text; // file name without extension, or the sub-folder's name
    int itemId = 0;    // 0 for a submenu
    juce::File file;   // the file, or the sub-folder
    std::vector<FileMenuEntry> submenu;

    bool isSubmenu() const noexcept { return itemId == 0; }
};

struct FileMenuTree
{
    std::vector<FileMenuEntry> entries;
    std::vector<juce::File> files; // in item-id order
    bool truncated = false;        // a limit of the scan was reached: some files are not listed

    void clear()
    {
        entries.clear();
        files.clear();
        truncated = false;
    }
};

/** Which arrows beside a file list are enabled for a selected index (-1 for none) in a list of
    count items. At the first item only Next; at the last (when it is not also the first) only
    Prev; elsewhere both. */
struct FileListArrows
{
    bool previousEnabled, nextEnabled;
};

inline FileListArrows fileListArrows (int selectedIndex, int count) noexcept
{
    const bool first = selectedIndex == 0;
    const bool last = selectedIndex == count - 1;
    if (first || !last)
        return { !first, true };
    return { true, false };
}
