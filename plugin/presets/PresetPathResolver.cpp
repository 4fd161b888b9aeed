// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/presets/PresetPathResolver.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
#if JUCE_WINDOWS
constexpr juce::juce_wchar separator = '\\';
#else
constexpr juce::juce_wchar separator = '/';
#endif

// A full path read by its text: the root ("/", "C:\", or a UNC share "\\server\share"), then
// the names below it with "." dropped and ".." folded (never above the root). Done here
// rather than by std::filesystem, whose Windows paths take no UNC share as a root.
struct NormalPath
{
    juce::String root;
    juce::StringArray parts;

    explicit NormalPath (const juce::File& file)
    {
        auto text = file.getFullPathName();
#if JUCE_WINDOWS
        text = text.replaceCharacter ('/', '\\');
        if (text.startsWith ("\\\\"))
        {
            const auto share = juce::StringArray::fromTokens (text.substring (2), "\\", "");
            root = "\\\\" + share[0] + "\\" + share[1];
            text = text.substring (juce::jmin (text.length(), root.length()));
        }
        else if (text.length() >= 2 && text[1] == ':')
        {
            root = text.substring (0, 2) + (text[2] == '\\' ? "\\" : "");
            text = text.substring (root.length());
        }
        else if (text.startsWithChar ('\\'))
        {
            root = "\\";
        }
#else
        if (text.startsWithChar ('/'))
            root = "/";
#endif
        for (const auto& part :
             juce::StringArray::fromTokens (text, juce::String::charToString (separator), ""))
        {
            if (part.isEmpty() || part == ".")
                continue;
            if (part == "..")
            {
                if (!parts.isEmpty() && parts[parts.size() - 1] != "..")
                    parts.remove (parts.size() - 1);
                else if (root.isEmpty())
                    parts.add (part);
                continue;
            }
            parts.add (part);
        }
    }

    juce::String text() const
    {
        auto joined = parts.joinIntoString (juce::String::charToString (separator));
        if (root.isEmpty() || root.endsWithChar (separator) || (root.length() == 2 && root[1] == ':'))
            return root + joined;
        return root + juce::String::charToString (separator) + joined;
    }
};

// Windows compares names without regard to case ("C:" and "c:", "Presets" and "PRESETS").
bool isSameName (const juce::String& a, const juce::String& b)
{
#if JUCE_WINDOWS
    return a.equalsIgnoreCase (b);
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

bool isInside (const NormalPath& candidate, const NormalPath& folder)
{
    if (folder.root.isEmpty() || !isSameName (candidate.root, folder.root)
        || candidate.parts.size() <= folder.parts.size())
        return false; // the folder itself is no preset
    for (int i = 0; i < folder.parts.size(); ++i)
        if (!isSameName (candidate.parts[i], folder.parts[i]))
            return false;
    for (int i = folder.parts.size(); i < candidate.parts.size(); ++i)
    {
        if (candidate.parts[i] == "..")
            return false;
#if JUCE_WINDOWS
        if (isUnsafeWindowsName (candidate.parts[i]))
            return false;
#endif
    }
    return true;
}

// Read by bytes: a path holds the system's bytes, and JUCE decodes a byte that is not UTF-8
// (a Latin-1 letter) as a control character.
bool hasControlCharacters (const juce::String& text)
{
    for (const char* p = text.toRawUTF8(); *p != 0; ++p)
        if ((unsigned char) *p < 0x20 || *p == 0x7f)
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
    const NormalPath candidate (file);
    for (const auto& folder : allowedFolders)
        if (isInside (candidate, NormalPath (folder)))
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
    const auto file = juce::File (NormalPath (candidate).text());
    return isInsideAllowedFolder (file) ? file : juce::File();
}

juce::File PresetPathResolver::saveTarget (const juce::String& storedPath) const
{
    if (const auto file = resolve (storedPath); file != juce::File())
        return file;
    // The name is taken by bytes, which JUCE's text functions do not keep when they are not
    // UTF-8: control characters become blanks, characters no file name takes are dropped.
    std::string bytes (storedPath.toRawUTF8());
    bytes.erase (0, bytes.find_last_of ("/\\") + 1);
    std::string kept;
    for (const char c : bytes)
    {
        if ((unsigned char) c < 0x20 || c == 0x7f)
            kept += ' ';
        else if (std::strchr ("\"#@,;:<>*^|?", c) == nullptr)
            kept += c;
    }
    const auto first = kept.find_first_not_of (' ');
    kept = first == std::string::npos ? std::string()
                                      : kept.substr (first, kept.find_last_not_of (' ') - first + 1);
    auto name = juce::String (juce::CharPointer_UTF8 (kept.data()),
                              juce::CharPointer_UTF8 (kept.data() + kept.size()));
    if (juce::CharPointer_UTF8::isValidString (kept.data(), (int) kept.size()))
        name = juce::File::createLegalFileName (name); // its length limit reads characters
#if JUCE_WINDOWS
    name = name.trimCharactersAtEnd (". ");
    if (isUnsafeWindowsName (name))
        name = {};
#endif
    if (name.isEmpty() || name == "." || name == "..")
        name = "Untitled";
    return presetFolder.getChildFile (name);
}
