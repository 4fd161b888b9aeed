// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/TempFolder.h"

#include <cstdlib>

// A home folder of the test's own for as long as it lives: the editor installs factory
// presets into the user's documents and writes its settings file there, and a test must
// never touch the real ones. The folders are computed from HOME on every use, so setting it
// takes effect at once; the previous value comes back at the end.
struct PrivateHome
{
    PrivateHome()
    {
        if (const char* previous = std::getenv ("HOME"))
            saved = previous;
        ::setenv ("HOME", temp.folder.getFullPathName().toRawUTF8(), 1);
    }

    ~PrivateHome()
    {
        if (saved.isNotEmpty())
            ::setenv ("HOME", saved.toRawUTF8(), 1);
        else
            ::unsetenv ("HOME");
    }

    PrivateHome (const PrivateHome&) = delete;
    PrivateHome& operator= (const PrivateHome&) = delete;

    /** Documents / Torvel / Presets / DrivemodellerCellaro under this home. */
    juce::File presetFolder() const { return temp["Documents/Torvel/Presets/DrivemodellerCellaro"]; }
    juce::File settingsFile() const { return temp["Documents/Torvel/Settings/DrivemodellerCellaro.setting"]; }

    TempFolder temp;
    juce::String saved;
};
