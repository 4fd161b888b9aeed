// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/presets/DesktopOpener.h"

#include "plugin/AppInfo.h"
#include "plugin/presets/DetachedProcess.h"

#include <vector>

#if JUCE_WINDOWS
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>
#endif

namespace DesktopOpener
{
namespace
{
#if JUCE_WINDOWS
    // The file to open goes to the shell's association lookup as it is: ShellExecuteW reads no
    // command line from it (the associated program gets it in its own quotes).
    juce::Result shellOpen (const juce::String& target)
    {
        const auto instance =
            ShellExecuteW (nullptr, L"open", target.toWideCharPointer(), nullptr, nullptr, SW_SHOWNORMAL);
        if (reinterpret_cast<INT_PTR> (instance) > 32)
            return juce::Result::ok();
        return juce::Result::fail ("cannot open \"" + target + "\"");
    }

    juce::Result startProgram (const juce::String& program, const juce::String& argument)
    {
        auto commandLine = quotedArgument (program) + " " + quotedArgument (argument);
        // CreateProcessW may write into the command line: a copy of its own.
        std::vector<wchar_t> buffer (commandLine.toWideCharPointer(),
                                     commandLine.toWideCharPointer() + commandLine.length() + 1);
        STARTUPINFOW startup{};
        startup.cb = sizeof (startup);
        PROCESS_INFORMATION process{};
        if (!CreateProcessW (program.toWideCharPointer(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &startup, &process))
            return juce::Result::fail ("cannot start " + program);
        CloseHandle (process.hThread);
        CloseHandle (process.hProcess);
        return juce::Result::ok();
    }
#endif
} // namespace

juce::Result open (const juce::File& fileOrFolder, const juce::String& opener)
{
    if (!fileOrFolder.exists())
        return juce::Result::fail ("\"" + fileOrFolder.getFullPathName() + "\" does not exist");
#if JUCE_LINUX || JUCE_BSD
    return DetachedProcess::start ({ opener, fileOrFolder.getFullPathName() });
#elif JUCE_WINDOWS
    if (opener.isNotEmpty())
        return startProgram (opener, fileOrFolder.getFullPathName());
    if (!fileOrFolder.isDirectory() && isProgramType (fileOrFolder))
        return juce::Result::fail ("\"" + fileOrFolder.getFullPathName() + "\" is a program: not opened");
    return shellOpen (fileOrFolder.getFullPathName());
#else
    juce::ignoreUnused (opener);
    return fileOrFolder.startAsProcess()
               ? juce::Result::ok()
               : juce::Result::fail ("cannot open \"" + fileOrFolder.getFullPathName() + "\"");
#endif
}

juce::Result openWebAddress (const juce::String& address)
{
    if (!(address.startsWithIgnoreCase ("https://") || address.startsWithIgnoreCase ("http://")))
        return juce::Result::fail ("not a web address: " + address);
#if JUCE_WINDOWS
    return shellOpen (address);
#elif JUCE_LINUX || JUCE_BSD
    return DetachedProcess::start ({ "xdg-open", address }); // the address is one argument: no shell reads it
#else
    return juce::URL (address).launchInDefaultBrowser() ? juce::Result::ok()
                                                        : juce::Result::fail ("cannot open " + address);
#endif
}

bool isProgramType (const juce::File& file)
{
    // PATHEXT names what the command prompt runs; the others are run or followed by the shell
    // (shortcuts lead to programs, installers and scripts run).
    auto types = juce::StringArray::fromTokens (
        juce::SystemStats::getEnvironmentVariable ("PATHEXT", {}).toLowerCase(), ";", "");
    types.addArray (
        { ".exe",     ".com",  ".bat", ".cmd",         ".scr",       ".pif",        ".cpl",
          ".msc",     ".msi",  ".msp", ".lnk",         ".url",       ".hta",        ".js",
          ".jse",     ".vbs",  ".vbe", ".wsf",         ".wsh",       ".ps1",        ".reg",
          ".inf",     ".scf",  ".jar", ".application", ".appref-ms", ".library-ms", ".settingcontent-ms",
          ".diagcab", ".appx", ".msix" });
    const auto extension = file.getFileExtension().toLowerCase();
    return extension.isNotEmpty() && types.contains (extension);
}

juce::String quotedArgument (const juce::String& argument)
{
    juce::String quoted ("\"");
    int backslashes = 0;
    for (auto p = argument.getCharPointer(); !p.isEmpty(); ++p)
    {
        if (*p == '\\')
        {
            ++backslashes;
            continue;
        }
        // Backslashes count double only before a quote (one that is escaped, or the closing one).
        quoted += juce::String::repeatedString ("\\", *p == '"' ? 2 * backslashes + 1 : backslashes);
        quoted += *p;
        backslashes = 0;
    }
    return quoted + juce::String::repeatedString ("\\", 2 * backslashes) + "\"";
}
} // namespace DesktopOpener

namespace UserManual
{
juce::String fileName()
{
    return juce::String (AppInfo::productFileName) + AppInfo::manualFileSuffix;
}

juce::File userManualsFolder()
{
#if JUCE_LINUX || JUCE_BSD
    // The data folder of the XDG base directories: an absolute $XDG_DATA_HOME, else the default.
    const auto configured = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    const auto data =
        juce::File::isAbsolutePath (configured)
            ? juce::File (configured)
            : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
    return data.getChildFile (AppInfo::makerName).getChildFile ("User Manuals");
#else
    return {};
#endif
}

juce::File locate (const juce::File& pluginBinary)
{
    const auto name = fileName();
    const auto folder = pluginBinary.getParentDirectory();
    const auto own = userManualsFolder();
    const juce::File candidates[] = {
        AppInfo::folders().userManualsFolder.getChildFile (name),
        own != juce::File() ? own.getChildFile (name) : juce::File(),
        folder.getChildFile (name),                                                 // LV2 bundle
        folder.getParentDirectory().getChildFile ("Resources").getChildFile (name), // VST3 Contents/Resources
        folder.getParentDirectory().getChildFile (name),
    };
    for (const auto& c : candidates)
        if (c != juce::File() && c.existsAsFile())
            return c;
    return {};
}

juce::File pluginBinary()
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile);
}
} // namespace UserManual
