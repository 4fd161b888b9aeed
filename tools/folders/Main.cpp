// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the data folders as this platform resolves them, one "name<TAB>path" a line, from the
// same core library the plug-in links. Nothing is created.
#include "plugin/AppInfo.h"
#include "plugin/SharedConstants.h"

#include <iostream>

int main()
{
    const auto f = AppInfo::folders();
    const std::pair<const char*, juce::File> rows[] = {
        { "userMakerFolder", f.userMakerFolder },
        { "presetsFolder", f.presetsFolder },
        { "settingsFolder", f.settingsFolder },
        { "commonMakerFolder", f.commonMakerFolder },
        { "defaultPresetsFolder", f.defaultPresetsFolder },
        { "userManualsFolder", f.userManualsFolder },
        { "librariesFolder", f.librariesFolder },
        { "miscFolder", f.miscFolder },
        { "appDataFolder", f.appDataFolder },
        { "downloadsFolder", f.downloadsFolder },
        { "desktopFolder", f.desktopFolder },
        { "userPresetFolder", AppInfo::getUserPresetFolder (false) },
        { "userPresetFolderAsIs", AppInfo::getUserPresetFolder (true) },
        { "defaultPresetFile", AppInfo::getDefaultPresetFile (shared::presetFileExtension, false) },
    };
    for (const auto& [name, folder] : rows)
        std::cout << name << '\t' << folder.getFullPathName() << '\n';
    return 0;
}
