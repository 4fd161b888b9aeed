// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/presets/FileMenu.h"

#include <gtest/gtest.h>

namespace
{
// Builds a leaf entry whose file is derived from its text under "/presets", so item ("b10", 3)
// points at /presets/b10.tvdcp and should show in the box as id 3.
FileMenuEntry item (const char* text, int id)
{
    FileMenuEntry e;
    e.text = text;
    e.itemId = id;
    e.file = juce::File ("/presets").getChildFile (juce::String (text) + ".tvdcp");
    return e;
}

// A folder entry carries only its text and children; no item id or file is set, and an empty
// vector gives a submenu with nothing in it.
FileMenuEntry folder (const char* text, std::vector<FileMenuEntry> inside)
{
    FileMenuEntry e;
    e.text = text;
    e.submenu = std::move (inside);
    return e;
}

// The menu as text: "[a: a1#1] x9#2"
juce::String describe (const juce::PopupMenu& menu)
{
    juce::StringArray parts;
    // Walks one menu level and recurses into each submenu, so nesting shows as brackets and leaves
    // as text#id.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& i = it.getItem();
        parts.add (i.subMenu != nullptr ? "[" + i.text + ": " + describe (*i.subMenu) + "]"
                                        : i.text + "#" + juce::String (i.itemID));
    }
    return parts.joinIntoString (" ");
}
} // namespace

TEST (FileMenu, SubmenusFirstAndItemIdsAsTheTreeNumberedThem)
{
    FileMenuTree tree;
    // "b2" stays before "b10" and "a" before "B", so the expected string checks that the tree's
    // order is kept as given.
    tree.entries = { folder ("a", { item ("a1", 1) }), folder ("B", { item ("b2", 2), item ("b10", 3) }),
                     folder ("Empty", {}), item ("x9", 4), item ("x10", 5) };
    juce::ComboBox box;
    // A stale, selected item before filling shows that fillFileMenu drops old items and the old
    // selection: 5 items and selected id 0 afterwards.
    box.addItem ("stale", 99);
    box.setSelectedId (99);
    FileMenu::fillFileMenu (box, tree);
    EXPECT_EQ (describe (*box.getRootMenu()), "[a: a1#1] [B: b2#2 b10#3] [Empty: ] x9#4 x10#5");
    // The count includes leaves inside submenus: 1 + 2 + 0 + 2 = 5.
    EXPECT_EQ (box.getNumItems(), 5);
    EXPECT_EQ (box.getSelectedId(), 0);
    // Selecting an id nested in a submenu still puts that item's text in the box.
    box.setSelectedId (3, juce::dontSendNotification);
    EXPECT_EQ (box.getText(), "b10");
}
