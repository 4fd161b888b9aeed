#include "plugin/presets/PresetPathResolver.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{
// Paths go through std::filesystem in the platform's own encoding (UTF-16 on Windows), so
// no name is folded into a code page on the way.
fs::path normalised (const juce::File& file)
{
#if JUCE_WINDOWS
    return fs::path (file.getFullPathName().toWideCharPointer()).lexically_normal();
#else
    return fs::path (file.getFullPathName().toStdString()).lexically_normal();
#endif
}

juce::String textOf (const fs::path& path)
{
#if JUCE_WINDOWS
    return juce::String (path.native().c_str());
#else
    return juce::String::fromUTF8 (path.native().c_str());
#endif
}

// Windows compares names without regard to case ("C:" and "c:", "Presets" and "PRESETS").
bool isSamePart (const fs::path& a, const fs::path& b)
{
#if JUCE_WINDOWS
    return textOf (a).equalsIgnoreCase (textOf (b));
#else
    return a == b;
#endif
}

#if JUCE_WINDOWS
// A name Windows takes for a device in any folder ("NUL.tvdcp" is the null device), a name
// it would silently change (trailing dots and blanks are dropped), or one with a stream or a
// wildcard in it: none of them names a preset file inside the folder.
bool isUnsafeWindowsName (const juce::String& name)
{
    if (name.endsWithChar ('.') || name.endsWithChar (' ') || name.containsAnyOf (":*?\"<>|"))
        return true;
    const auto stem = name.upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase();
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || stem == "CONIN$"
        || stem == "CONOUT$")
        return true;
    if (stem.length() == 4 && (stem.startsWith ("COM") || stem.startsWith ("LPT")))
    {
        const auto digit = stem[3];
        return (digit >= '1' && digit <= '9') || digit == 0xb9 || digit == 0xb2 || digit == 0xb3;
    }
    return false;
}
#endif

bool isInside (const fs::path& candidate, const fs::path& folder)
{
    auto part = candidate.begin();
    for (const auto& folderPart : folder)
    {
        if (folderPart.empty())
            continue; // a trailing separator
        if (part == candidate.end() || !isSamePart (*part, folderPart))
            return false;
        ++part;
    }
    bool namesSomething = false;
    for (; part != candidate.end(); ++part)
    {
        if (part->empty())
            continue;
        if (*part == "..")
            return false;
#if JUCE_WINDOWS
        if (isUnsafeWindowsName (textOf (*part)))
            return false;
#endif
        namesSomething = true;
    }
    return namesSomething; // the folder itself is no preset
}

bool hasControlCharacters (const juce::String& text)
{
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
        if (*p < 0x20 || *p == 0x7f)
            return true;
    return false;
}

// A stored path no folder of this machine can hold: a home folder ("~/..."), which only a
// shell expands, and on Windows the device namespaces ("\\?\", "\\.\"), which bypass the
// system's own reading of "..".
bool isForeignPath (const juce::String& storedPath)
{
    const auto path = storedPath.replaceCharacter ('\\', '/');
    if (path == "~" || path.startsWith ("~/"))
        return true;
#if JUCE_WINDOWS
    return path.startsWith ("//?/") || path.startsWith ("//./") || path.startsWith ("/\?\?/");
#else
    return false;
#endif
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
    if (storedPath.isEmpty() || hasControlCharacters (storedPath) || isForeignPath (storedPath))
        return {};
    const auto candidate = juce::File::isAbsolutePath (storedPath) ? juce::File (storedPath)
                                                                   : presetFolder.getChildFile (storedPath);
    // getChildFile leaves ".." steps it cannot fold; the text check below catches every one.
    const auto file = juce::File (textOf (normalised (candidate)));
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
#if JUCE_WINDOWS
    name = name.trimCharactersAtEnd (". ");
    if (isUnsafeWindowsName (name))
        name = {};
#endif
    if (name.isEmpty() || name == "." || name == "..")
        name = "Untitled";
    return presetFolder.getChildFile (name);
}
