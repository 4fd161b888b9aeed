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
