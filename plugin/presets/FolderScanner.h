// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plugin/presets/FileMenuTree.h"

#include <string>
#include <unordered_set>

// Lists a folder tree into a FileMenuTree. Links are followed, yet every real folder is
// visited once (a link back to a parent ends there), the depth and the number of entries are
// bounded, and hidden entries and folders that cannot be read are skipped.
class FolderScanner
{
public:
    struct Limits
    {
        int maxDepth = 12;      // sub-folder levels below the listed folder
        int maxEntries = 20000; // directory entries looked at, over the whole scan
    };

    FolderScanner() = default;
    explicit FolderScanner (Limits limitsIn)
        : limits (limitsIn)
    {
    }

    /** Lists the files whose names end in "." + extension (case-insensitive), and with
        recurse the sub-folders first. The tree is emptied first. */
    void scan (const juce::File& folder, const juce::String& extension, bool recurse, FileMenuTree& tree);

private:
    void scanFolder (const std::string& path, int depth, std::vector<FileMenuEntry>& entries,
                     FileMenuTree& tree);
    bool matches (const std::string& fileName) const;

    Limits limits;
    std::string suffix; // "." + extension, lower case
    bool recursive = true;
    int entriesSeen = 0;
    std::unordered_set<std::string> visited; // real paths of the folders listed
};
