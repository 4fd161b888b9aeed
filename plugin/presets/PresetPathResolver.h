// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Turns a stored preset path (from a host project, so hostile) into a file, without ever
// leaving the folders the user chose: the user preset folder, and folders the user picked in a
// save dialog during this session. A relative path names a file in the preset folder or below
// it; a full path stands for itself only when it lies inside one of those folders. ".."
// steps are resolved by the text of the path, so they cannot climb out. On Windows names are
// compared without regard to case (drive letters, UNC servers and folders alike), and a path
// naming a device (NUL, COM1, "\\.\..."), a stream ("a.tvdcp:s") or a name Windows would
// change (a trailing dot or blank) is refused.
class PresetPathResolver
{
public:
    explicit PresetPathResolver (juce::File presetFolderIn);

    const juce::File& getPresetFolder() const noexcept { return presetFolder; }

    /** A folder the user picked in a dialog: full paths inside it are allowed from now on. */
    void allowFolder (const juce::File& folder);

    /** The file a stored path stands for, or an empty File when it escapes every folder. */
    juce::File resolve (const juce::String& storedPath) const;

    /** Where saving under a stored path writes: the resolved file, or, for a path that escapes,
        a file of the same name in the preset folder (the path is only a name to look up). */
    juce::File saveTarget (const juce::String& storedPath) const;

    /** Whether a file lies inside one of the allowed folders (by the text of its path). */
    bool isInsideAllowedFolder (const juce::File& file) const;

private:
    juce::File presetFolder;
    std::vector<juce::File> allowedFolders;
};
