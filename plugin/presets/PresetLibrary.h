// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plugin/EditorInterface.h"
#include "plugin/presets/FileMenuTree.h"
#include "plugin/presets/FolderScanner.h"
#include "plugin/presets/PresetDocumentCache.h"
#include "plugin/presets/PresetPathResolver.h"

#include <functional>

// The preset files as the editor's preset box and main menu use them: the listing of the
// user preset folder, the index and name of the current preset, its modified mark, loading,
// saving and saving under the current name. No component here: the box and the dialogs call
// these and show the outcomes. Message thread only.
class PresetLibrary
{
public:
    /** What a load or save did, with the message to show when there is one. */
    struct Outcome
    {
        bool applied = false; // the preset was applied or the file written
        bool showMessage = false;
        juce::String title, message;
        bool newerVersion = false; // applied, but written by a later version: the message says so

        static Outcome success() { return { true, false, {}, {} }; }
    };

    /** Whether to overwrite the preset of that name: the dialog calls answer (true) on "YES". */
    using OverwriteQuestion =
        std::function<void (const juce::String& presetName, std::function<void (bool)> answer)>;

    /** The user preset folder and default preset file of this user. */
    explicit PresetLibrary (EditorInterface& processor);
    PresetLibrary (EditorInterface& processor, juce::File presetFolder, juce::File defaultPresetFile);

    const juce::File& getPresetFolder() const noexcept { return resolver.getPresetFolder(); }
    PresetPathResolver& getResolver() noexcept { return resolver; }

    //== Listing ============================================================================
    /** Reads the folder again: submenus first, natural order, item id k = files()[k - 1]. */
    void rescan();
    const FileMenuTree& menu() const noexcept { return tree; }
    const std::vector<juce::File>& files() const noexcept { return tree.files; }

    /** Index in files() of a stored path, else of the default preset file, else -1. */
    int indexOfPreset (const juce::String& storedPath) const;
    int indexOfCurrentPreset() const { return indexOfPreset (processor.getPresetPath()); }

    /** Which arrows beside the box are enabled (fileListArrows). A step outside the list
        selects nothing. */
    using ArrowState = FileListArrows;
    static ArrowState arrowState (int selectedIndex, int count) noexcept
    {
        return fileListArrows (selectedIndex, count);
    }

    /** The name the box shows for a path: the listed file's name without extension, or "". */
    juce::String presetName (const juce::String& storedPath) const;

    /** The current preset's name with "*" when the sound differs from its file; the file is
        parsed once per change on disk. "" when nothing is listed for the current path. */
    juce::String currentPresetLabel();
    bool isCurrentPresetModified();

    //== Loading and saving =================================================================
    /** Applies files()[index]: the file is read and checked before anything changes, and
        stored as the current preset path only when applied. A newer-version preset applies
        with the warning; a refused file changes nothing and says why. */
    Outcome loadPreset (int index);
    Outcome loadPresetFile (const juce::File& file);

    /** Writes the current channel as a preset file, whole or not at all. On success the file
        becomes the current preset path and the list is read again; on failure nothing changes
        and the outcome names the file and the reason. */
    Outcome savePreset (const juce::File& file);

    /** "Save Preset": asks whether to overwrite the current preset (its name, even when the
        file does not exist yet) and saves on yes. The stored path is only a name to look up:
        one that leads outside the preset folder saves under its name into that folder. */
    void saveCurrentPreset (const OverwriteQuestion& ask, std::function<void (const Outcome&)> done);

    /** The folder "Save Preset As..." starts in, created when missing. */
    juce::Result prepareSaveAsFolder();

    /** The texts of the newer-version warning (title = the file name with extension). */
    static Outcome newerPresetMessage (const juce::File& file);

private:
    EditorInterface& processor;
    juce::File defaultPresetFile;
    PresetPathResolver resolver;
    FolderScanner scanner;
    FileMenuTree tree;
    PresetDocumentCache cache;
};
