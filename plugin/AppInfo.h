// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>

// The application's identity texts, web addresses, file-name pieces and data folders.
// Folders are computed on use, never at library load, and nothing here creates them.
namespace AppInfo
{
inline constexpr const char* makerName = "Torvel";
inline constexpr const char* productName = "Drivemodeller Cellaro";
inline constexpr const char* productFileName = "DrivemodellerCellaro";
inline constexpr const char* productIdentifier = "com.example.torvel.drivemodellercellaro";
inline constexpr const char* versionLabel = "Version :";
inline constexpr const char* versionString = "1.0.0";

inline constexpr const char* wildcardPrefix = "*.";
inline constexpr const char* impulseFileExtension = "wav";
inline constexpr const char* manualFileSuffix = " Manual.pdf";
inline constexpr const char* settingsFileExtension = ".settings";

juce::String impulseFilePattern();

// The texts below are defined here, not in the core, so that the editor's library (which links
// JUCE alone) shows the same identity texts as the processor.
inline juce::String makerLegalName()
{
    return juce::String ("The ") + makerName + " Audio Company";
}

/** The year when the library was loaded: the date of the legal notice. */
inline const int loadYear = juce::Time::getCurrentTime().getYear();

/** The dated legal-notice line. The program is free software under the GPL, which asks an
    interactive program to say so, and that there is no warranty, where it shows its copyright. */
inline juce::String copyrightLine (int year = loadYear)
{
    return juce::String (juce::CharPointer_UTF8 ("Copyright \xc2\xa9 ")) + juce::String (year) + " "
           + makerLegalName() + ". GPL-3.0-or-later, no warranty.";
}

inline juce::String trademarkLine()
{
    return juce::String (makerName) + " and " + productName + " are trademarks of " + makerLegalName() + ".";
}

inline juce::String fftCreditLine()
{
    return "FFT by FFTW, Matteo Frigo and Steven G. Johnson.";
}

inline const juce::StringArray& formatCredits()
{
    static const juce::StringArray credits{ "",
                                            "VST by Steinberg Media Technologies, GmbH.",
                                            "VST3 by Steinberg Media Technologies, GmbH.",
                                            "AU by Apple Computer, Inc.",
                                            "AUv3 by Apple Computer, Inc.",
                                            "RTAS by Avid Technology, Inc.",
                                            "AAX by Avid Technology, Inc." };
    return credits;
}

inline const juce::StringArray& formatNames()
{
    static const juce::StringArray names{ "",     "VST2.4", "VST3",       "AU",   "AUv3",
                                          "RTAS", "AAX",    "Standalone", "Unity" };
    return names;
}

inline juce::String makerSiteAddress()
{
    return "https://www.example.com/torvel/";
}

inline juce::String productPageAddress()
{
    return makerSiteAddress() + "products/" + productFileName;
}

inline juce::String shopAddress()
{
    return makerSiteAddress() + "shop";
}

struct Folders
{
    juce::File userMakerFolder, presetsFolder, settingsFolder;
    juce::File commonMakerFolder, defaultPresetsFolder, userManualsFolder, librariesFolder, miscFolder;
    juce::File appDataFolder, downloadsFolder, desktopFolder;
};

/** The data folders as they stand now. */
Folders folders();

/** Replaces the common application-data folder (tests, packaging); an empty file
    restores the platform's. On Linux JUCE maps it to /opt, which a package may not use. */
void setCommonDataFolder (const juce::File& folder);

juce::File getUserPresetFolder (bool nameAsIs);
juce::File getDefaultPresetFile (const juce::String& extension, bool nameAsIs);
} // namespace AppInfo
