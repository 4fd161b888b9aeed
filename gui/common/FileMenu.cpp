/*
 * Fills a combo box's popup menu from a folder of files and keeps a parallel list of those files.
 * fillFileMenu clears both, then goes through buildFileMenu into addFolder. addFolder first adds
 * each subfolder as a submenu, then the folder's own matching files as items. The counter and the
 * file array are shared through every level of the recursion and always grow together, so the item
 * with ID k is files[k - 1]. Entries are put in natural order with compareNatural, by way of
 * naturalFileOrder.
 */
#include "gui/common/FileMenu.h"

#include <algorithm>

namespace Torvel
{
namespace
{
    // Returns −1, 0 or 1. "track2" comes before "track10" because the digit runs compare as 2
    // against 10.
    int compareNatural (const juce::String& a, const juce::String& b)
    {
        auto p = a.getCharPointer();
        auto q = b.getCharPointer();
        while (!p.isEmpty() && !q.isEmpty())
        {
            if (p.isDigit() && q.isDigit())
            {
                // Compare the runs by value: skip leading zeros, then the longer run is larger,
                // and runs of equal length compare digit by digit.
                while (*p == '0' && (p + 1).isDigit())
                    ++p;
                while (*q == '0' && (q + 1).isDigit())
                    ++q;
                auto endP = p, endQ = q;
                while (endP.isDigit())
                    ++endP;
                while (endQ.isDigit())
                    ++endQ;
                const auto lengthP = p.lengthUpTo (endP), lengthQ = q.lengthUpTo (endQ);
                if (lengthP != lengthQ)
                    return lengthP < lengthQ ? -1 : 1;
                for (; p != endP; ++p, ++q)
                    if (*p != *q)
                        return *p < *q ? -1 : 1;
                // Equal runs such as "007" and "7" count as equal, and the comparison goes on
                // after them.
                continue;
            }
            // Letters and other characters compare without regard to case.
            const auto c = juce::CharacterFunctions::toLowerCase (*p);
            const auto d = juce::CharacterFunctions::toLowerCase (*q);
            if (c != d)
                return c < d ? -1 : 1;
            ++p;
            ++q;
        }
        // When one name is a prefix of the other, the shorter name comes first.
        if (p.isEmpty() != q.isEmpty())
            return p.isEmpty() ? -1 : 1;
        return 0;
    }

    /** At most limit entries of the folder (files or folders, hidden ones skipped, no recursion),
        in natural order. */
    juce::Array<juce::File> listFolder (const juce::File& folder, int whatToLookFor,
                                        const juce::String& wildcard, int limit)
    {
        std::vector<juce::File> found;
        for (const auto& entry : juce::RangedDirectoryIterator (
                 folder, false, wildcard, whatToLookFor | juce::File::ignoreHiddenFiles))
        {
            found.push_back (entry.getFile());
            // The limit is applied in the iterator's order, before sorting. Which entries are kept
            // therefore depends on the order in which the folder is read, not on the names.
            if ((int) found.size() >= limit)
                break;
        }
        std::sort (found.begin(), found.end(), naturalFileOrder);
        return juce::Array<juce::File> (found.data(), (int) found.size());
    }

    void addFolder (juce::PopupMenu& menu, const juce::File& folder, int& counter,
                    const juce::String& wildcard, juce::Array<juce::File>& files, bool recurse, int depth)
    {
        if (!folder.isDirectory())
            return;
        // The top folder is depth 0, and no submenus are made once depth reaches maxFolderDepth.
        if (recurse && depth < maxFolderDepth)
        {
            for (const auto& sub : listFolder (folder, juce::File::findDirectories, "*", maxFoldersPerFolder))
            {
                juce::PopupMenu subMenu;
                addFolder (subMenu, sub, counter, wildcard, files, true, depth + 1);
                // A subfolder gets a submenu even when it holds no matching files.
                menu.addSubMenu (sub.getFileName(), subMenu, true);
            }
        }
        for (const auto& file : listFolder (folder, juce::File::findFiles, wildcard, maxFilesPerFolder))
        {
            // Incrementing first makes IDs start at 1, since a combo box uses ID 0 for no
            // selection.
            ++counter;
            menu.addItem (counter, file.getFileNameWithoutExtension(), true, false);
            files.add (file);
        }
    }
} // namespace

bool naturalFileOrder (const juce::File& first, const juce::File& second)
{
    const auto a = first.getFileName(), b = second.getFileName();
    const int order = compareNatural (a, b);
    if (order != 0)
        return order < 0;
    // Names that compare naturally equal, such as "file007" and "file7" or "Amp" and "amp", are
    // ordered by the case-sensitive comparison, which gives std::sort a strict order.
    return a.compare (b) < 0;
}

// The caller's menu is filled in place; what is returned is a copy of it.
juce::PopupMenu buildFileMenu (juce::PopupMenu& menu, const juce::File& folder, int& counter,
                               const juce::String& wildcard, juce::Array<juce::File>& files, bool recurse)
{
    addFolder (menu, folder, counter, wildcard, files, recurse, 0);
    return menu;
}

void fillFileMenu (juce::ComboBox& box, juce::Array<juce::File>& files, const juce::File& folder,
                   const juce::String& extension, bool recurse)
{
    files.clear();
    box.clear (juce::dontSendNotification);
    int counter = 0;
    // The extension "wav" gives the wildcard "*.wav". Items go straight into the box's root menu.
    buildFileMenu (*box.getRootMenu(), folder, counter, "*." + extension, files, recurse);
}

void updateFileListArrows (juce::Button& previous, juce::Button& next, int selectedIndex, int count)
{
    const bool first = selectedIndex == 0;
    const bool last = selectedIndex == count - 1;
    // In the middle both arrows are enabled. On the last item next is disabled. With one item,
    // index 0 counts as first, so previous is disabled and next stays enabled.
    if (first || !last)
    {
        previous.setEnabled (!first);
        next.setEnabled (true);
    }
    else
    {
        previous.setEnabled (true);
        next.setEnabled (false);
    }
}
} // namespace Torvel
