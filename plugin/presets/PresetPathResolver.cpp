#include "plugin/presets/PresetPathResolver.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{
fs::path normalised (const juce::File& file)
{
    return fs::path (file.getFullPathName().toStdString()).lexically_normal();
}

bool isInside (const fs::path& candidate, const fs::path& folder)
{
    const auto relative = candidate.lexically_relative (folder);
    if (relative.empty() || relative == ".")
        return false; // the folder itself is no preset
    const auto first = *relative.begin();
    return first != ".." && !relative.is_absolute();
}

bool hasControlCharacters (const juce::String& text)
{
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
        if (*p < 0x20 || *p == 0x7f)
            return true;
    return false;
}
} // namespace

PresetPathResolver::PresetPathResolver (juce::File presetFolderIn)
    : presetFolder (std::move (presetFolderIn))
{
    allowedFolders.push_back (presetFolder);
}

void PresetPathResolver::allowFolder (const juce::File& folder)
{
    if (folder != juce::File() && !allowedFolders.empty()
        && std::find (allowedFolders.begin(), allowedFolders.end(), folder) == allowedFolders.end())
        allowedFolders.push_back (folder);
}

bool PresetPathResolver::isInsideAllowedFolder (const juce::File& file) const
{
    const auto candidate = normalised (file);
    for (const auto& folder : allowedFolders)
        if (isInside (candidate, normalised (folder)))
            return true;
    return false;
}

juce::File PresetPathResolver::resolve (const juce::String& storedPath) const
{
    if (storedPath.isEmpty() || hasControlCharacters (storedPath))
        return {};
    const auto candidate = juce::File::isAbsolutePath (storedPath) ? juce::File (storedPath)
                                                                   : presetFolder.getChildFile (storedPath);
    // getChildFile leaves ".." steps it cannot fold; the text check below catches every one.
    const auto file = juce::File (juce::String (normalised (candidate).string()));
    return isInsideAllowedFolder (file) ? file : juce::File();
}

juce::File PresetPathResolver::saveTarget (const juce::String& storedPath) const
{
    if (const auto file = resolve (storedPath); file != juce::File())
        return file;
    const auto lastPart =
        storedPath.fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false);
    juce::String name;
    for (auto p = lastPart.getCharPointer(); !p.isEmpty(); ++p)
        name += (*p < 0x20 || *p == 0x7f) ? juce::juce_wchar (' ') : *p;
    name = juce::File::createLegalFileName (name.trim());
    if (name.isEmpty() || name == "." || name == "..")
        name = "Untitled";
    return presetFolder.getChildFile (name);
}
