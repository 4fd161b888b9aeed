// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "resources/FactoryPresetArchive.h"

#include <juce_core/juce_core.h>

// Installs the factory presets into the user preset folder when an editor opens. Sources,
// in order: the versioned set of this release in the common data folder, else the set built
// into the plug-in (so a plug-in copied anywhere still brings its presets); when neither was
// installed, the general set of the common data folder. Only missing files are written: a
// user's file of a factory name is never replaced.
class FactoryPresetInstaller
{
public:
    struct Sources
    {
        juce::File versionedFolder; // .../Default Presets/DrivemodellerCellaro/Ver.1.0.0
        juce::File generalFolder;   // .../Default Presets/DrivemodellerCellaro/All
        const FactoryPresetArchive* embedded = nullptr;
    };

    struct Report
    {
        int installed = 0;          // files written
        int kept = 0;               // files left alone because the user folder had them
        juce::StringArray failures; // "file": reason, one per failed write

        bool failed() const noexcept { return !failures.isEmpty(); }
    };

    /** The common data folder's sets of this release, plus the built-in set. */
    static Sources standardSources (const FactoryPresetArchive* embedded);

    FactoryPresetInstaller (Sources sourcesIn, juce::File userPresetFolderIn);

    /** With force, installs again whatever the flag says; without, only when the versioned
        set has not been installed yet. Sets v100Copied when the versioned set (folder or
        built-in) was installed without a failed write. */
    Report installDefaultPresets (bool force, bool& v100Copied);

private:
    bool copyFolder (const juce::File& source, Report& report);
    void copyFolder (const juce::File& source, const juce::File& target, int depth,
                     juce::StringArray& visited, Report& report);
    bool copyArchive (const FactoryPresetArchive& archive, Report& report);
    void installFile (const juce::File& target, const void* data, size_t size, Report& report);

    Sources sources;
    juce::File userPresetFolder;
};
