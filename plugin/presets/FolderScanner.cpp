// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/presets/FolderScanner.h"

#include "plugin/presets/FileDisplayName.h"
#include "plugin/presets/NaturalFileOrder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{
// name is the decoded display name used for sorting; path is the entry's path as the system's
// bytes, used to open and to recurse.
struct Found
{
    juce::String name;
    std::string path;
};

// compareNaturally below zero serves as the strict ordering std::sort needs.
void sortNaturally (std::vector<Found>& items)
{
    std::sort (items.begin(), items.end(),
               [] (const Found& a, const Found& b) { return compareNaturally (a.name, b.name) < 0; });
}

// A name or path as the system's bytes: JUCE keeps them when copying between two UTF-8
// pointers, and the file found is the one listed.
juce::String bytesOf (const std::string& text)
{
    return juce::String (juce::CharPointer_UTF8 (text.data()),
                         juce::CharPointer_UTF8 (text.data() + text.size()));
}

// Names starting with a dot are the Unix hidden convention. They are skipped as both files and
// folders.
bool isHiddenName (const std::string& name)
{
    return !name.empty() && name[0] == '.';
}
} // namespace

// Every member the scan uses is reset, so one FolderScanner can be reused; limits is left
// unchanged. The extension is lowercased, so "XML" becomes ".xml".
void FolderScanner::scan (const juce::File& folder, const juce::String& extension, bool recurse,
                          FileMenuTree& tree)
{
    tree.clear();
    suffix = "." + extension.toLowerCase().toStdString();
    recursive = recurse;
    entriesSeen = 0;
    visited.clear();
    scanFolder (folder.getFullPathName().toRawUTF8(), 0, tree.entries, tree);
}

bool FolderScanner::matches (const std::string& fileName) const
{
    // A name no longer than the suffix is rejected, so a file named only ".xml" does not match.
    // Only the file name's characters are lowercased, since the suffix already is; "Lead.XML"
    // matches ".xml".
    if (fileName.size() <= suffix.size())
        return false;
    return std::equal (suffix.rbegin(), suffix.rend(), fileName.rbegin(),
                       [] (char s, char c) { return s == (char) std::tolower ((unsigned char) c); });
}

void FolderScanner::scanFolder (const std::string& path, int depth, std::vector<FileMenuEntry>& entries,
                                FileMenuTree& tree)
{
    std::error_code error;
    // canonical resolves every link, so a folder reached twice through links is listed only at its
    // first place in depth-first order. Later arrivals are dropped silently.
    const auto real = fs::canonical (path, error);
    if (error || !visited.insert (real.string()).second)
        return; // gone, unreadable, or already listed through another link

    fs::directory_iterator it (path, fs::directory_options::skip_permission_denied, error);
    if (error)
        return;

    std::vector<Found> folders, files;
    // increment with an error code never throws. An error stops this folder's listing, and what
    // was found so far is kept.
    for (const fs::directory_iterator end; it != end; it.increment (error))
    {
        if (error)
            break;
        // entriesSeen counts every entry of the whole scan, including hidden and non-matching
        // ones. Once it passes maxEntries, this folder and every later one stop listing.
        if (++entriesSeen > limits.maxEntries)
        {
            tree.truncated = true;
            break;
        }
        auto name = it->path().filename().string();
        if (isHiddenName (name))
            continue;
        std::error_code statError;
        // status follows links, so a link to a folder is listed as a folder and a link to a file
        // as a file.
        const auto status = it->status (statError); // follows links
        if (statError)
            continue; // a dangling link
        if (fs::is_directory (status))
        {
            // Without recursion, sub-folders are simply ignored, and this does not set truncated.
            if (recursive)
                folders.push_back ({ fileDisplayName (bytesOf (name), true), it->path().string() });
        }
        else if (fs::is_regular_file (status) && matches (name))
        {
            files.push_back ({ fileDisplayName (bytesOf (name), true), it->path().string() });
        }
    }

    // Both lists are sorted before recursing, so item ids follow the order the menu shows.
    sortNaturally (folders);
    sortNaturally (files);

    for (const auto& f : folders)
    {
        // Every sibling has the same depth, so once one is too deep all are. The loop ends and the
        // omission is flagged.
        if (depth + 1 > limits.maxDepth)
        {
            tree.truncated = true;
            break;
        }
        FileMenuEntry submenu;
        submenu.text = f.name;
        submenu.file = juce::File (bytesOf (f.path));
        // The submenu is filled before this folder's own files are numbered. For a root holding
        // folder A (two files) and one file of its own, A's files get ids 1 and 2 and the root's
        // file gets 3.
        scanFolder (f.path, depth + 1, submenu.submenu, tree);
        // The submenu is added even when it came back empty, because it had no matches, was
        // already visited, or could not be read.
        entries.push_back (std::move (submenu));
    }

    for (const auto& f : files)
    {
        FileMenuEntry item;
        item.file = juce::File (bytesOf (f.path));
        item.text = fileDisplayName (item.file.getFullPathName());
        tree.files.push_back (item.file);
        // The id is the list's size after the push, so id k always shows files[k - 1].
        item.itemId = (int) tree.files.size();
        entries.push_back (std::move (item));
    }
}
