// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plugin/presets/FileMenuTree.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A listed folder (FileMenuTree, from FolderScanner) as popup menus: sub-folders as enabled
// submenus under their names, files as enabled, unticked items whose id is their place in the
// tree's file list plus one. The preset box and the impulse-response list both show their
// folders this way.
namespace FileMenu
{
/** Adds the tree's entries to a menu. */
void addEntries (juce::PopupMenu& menu, const std::vector<FileMenuEntry>& entries);

/** Empties the box without notification and fills its menu from the tree. */
void fillFileMenu (juce::ComboBox& box, const FileMenuTree& tree);

/** The previous/next arrows of a file list for the selected index of count items: Next is
    enabled unless the last of several items is selected, Prev unless the first is. */
void updateArrows (juce::Button& previous, juce::Button& next, int selectedIndex, int count);
} // namespace FileMenu
