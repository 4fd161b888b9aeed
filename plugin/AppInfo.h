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

juce::String makerLegalName();
juce::String copyrightLine();
juce::String trademarkLine();
juce::String fftCreditLine();
juce::String impulseFilePattern();
const juce::StringArray& formatCredits();
const juce::StringArray& formatNames();

juce::String makerSiteAddress();
juce::String productPageAddress();
juce::String shopAddress();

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
