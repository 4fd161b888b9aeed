#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Folder listings for the editor's file lists (the impulse-response list, the preset box): the
// files of a folder as items of a combo box's menu, in natural order, numbered from 1 in the
// order of the file array they fill.
//
// A listing is bounded: hidden files and folders are skipped, at most maxFilesPerFolder files
// and maxFoldersPerFolder sub-folders of one folder are taken, and sub-folders are entered at
// most maxFolderDepth deep, so a huge folder or a loop of links cannot stall the editor.
namespace Torvel
{
/** True when the first file's name sorts before the second's: case-insensitive, with runs of
    digits compared by value ("cab 2" before "cab 10"). Names equal that way are ordered by
    their exact text, so the order is strict. */
bool naturalFileOrder (const juce::File& first, const juce::File& second);

/** Adds the folder's files that match the wildcard to the menu (text: the name without its
    extension; id: ++counter) and appends them to files. With recurse, each sub-folder first
    becomes a submenu of its own listing, so ids run depth-first. Returns a copy of the menu. */
juce::PopupMenu buildFileMenu (juce::PopupMenu& menu, const juce::File& folder, int& counter,
                               const juce::String& wildcard, juce::Array<juce::File>& files, bool recurse);

/** Empties files and the box (without notification), then lists the folder's files with the
    extension (without the dot) into the box's menu. */
void fillFileMenu (juce::ComboBox& box, juce::Array<juce::File>& files, const juce::File& folder,
                   const juce::String& extension, bool recurse);

/** The previous/next arrows of a file list for a selected index of count items: Next is
    enabled unless the last of several items is selected, Prev unless the first is. */
void updateFileListArrows (juce::Button& previous, juce::Button& next, int selectedIndex, int count);

inline constexpr int maxFilesPerFolder = 1000;
inline constexpr int maxFoldersPerFolder = 100;
inline constexpr int maxFolderDepth = 6;
} // namespace Torvel
