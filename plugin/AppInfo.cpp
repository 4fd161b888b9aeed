// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/AppInfo.h"

#include <mutex>

namespace
{
// Guards the override between setCommonDataFolder and the folder lookups, which may run on
// different threads.
std::mutex commonFolderLock;
juce::File& commonFolderOverride()
{
    // A function-local static is built on first call, not when the library loads.
    static juce::File folder;
    return folder;
}

juce::File commonDataRoot()
{
    const std::lock_guard<std::mutex> lock (commonFolderLock);
    // An empty File means no override; otherwise a build-time folder, if defined, wins over the
    // platform's.
    if (commonFolderOverride() != juce::File())
        return commonFolderOverride();
#ifdef CELLARO_COMMON_DATA_DIR
    return juce::File (CELLARO_COMMON_DATA_DIR);
#else
    return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
#endif
}
} // namespace

namespace AppInfo
{
juce::String impulseFilePattern()
{
    return juce::String (wildcardPrefix) + impulseFileExtension;
}

Folders folders()
{
    using F = juce::File;
    // Every call recomputes the paths from the platform's current locations; nothing is created on
    // disk.
    Folders f;
    f.userMakerFolder = F::getSpecialLocation (F::userDocumentsDirectory).getChildFile (makerName);
    f.presetsFolder = f.userMakerFolder.getChildFile ("Presets");
    f.settingsFolder = f.userMakerFolder.getChildFile ("Settings");
    f.commonMakerFolder = commonDataRoot().getChildFile (makerName);
    f.defaultPresetsFolder = f.commonMakerFolder.getChildFile ("Default Presets");
    f.userManualsFolder = f.commonMakerFolder.getChildFile ("User Manuals");
    f.librariesFolder = f.commonMakerFolder.getChildFile ("Libraries");
    f.miscFolder = f.commonMakerFolder.getChildFile ("Misc");
    f.appDataFolder = F::getSpecialLocation (F::userApplicationDataDirectory).getChildFile (productFileName);
    f.downloadsFolder = F::getSpecialLocation (F::userHomeDirectory).getChildFile ("Downloads");
    f.desktopFolder = F::getSpecialLocation (F::userDesktopDirectory);
    return f;
}

void setCommonDataFolder (const juce::File& folder)
{
    const std::lock_guard<std::mutex> lock (commonFolderLock);
    commonFolderOverride() = folder;
}

juce::File getUserPresetFolder (bool nameAsIs)
{
    const juce::String name (productFileName);
    // With nameAsIs false, spaces and tabs are stripped from the product file name before it names
    // the folder.
    return folders().presetsFolder.getChildFile (nameAsIs ? name : name.removeCharacters (" \t"));
}

juce::File getDefaultPresetFile (const juce::String& extension, bool nameAsIs)
{
    // The extension comes without a dot, so "tvdcp" gives Init.tvdcp.
    return getUserPresetFolder (nameAsIs).getChildFile ("Init." + extension);
}
} // namespace AppInfo
