// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/presets/FileMenu.h"

namespace FileMenu
{
void addEntries (juce::PopupMenu& menu, const std::vector<FileMenuEntry>& entries)
{
    for (const auto& entry : entries)
    {
        // Sub-folders recurse into a fresh submenu, so the menu nests to any depth the tree has.
        // An empty sub-folder still appears as an enabled submenu.
        if (entry.isSubmenu())
        {
            juce::PopupMenu submenu;
            addEntries (submenu, entry.submenu);
            menu.addSubMenu (entry.text, submenu, true);
        }
        else
        {
            menu.addItem (entry.itemId, entry.text, true, false);
        }
    }
}

void fillFileMenu (juce::ComboBox& box, const FileMenuTree& tree)
{
    // Clearing first stops an earlier fill's items from piling up. Without notification, onChange
    // does not fire.
    box.clear (juce::dontSendNotification);
    addEntries (*box.getRootMenu(), tree.entries);
}

void updateArrows (juce::Button& previous, juce::Button& next, int selectedIndex, int count)
{
    const auto state = fileListArrows (selectedIndex, count);
    previous.setEnabled (state.previousEnabled);
    next.setEnabled (state.nextEnabled);
}
} // namespace FileMenu
