// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>

// Hands a file or folder to the desktop (the manual to the PDF viewer, the preset folder to
// the file manager). No shell ever reads the path, and a file is never run as a program:
//  - on Linux the opener program (xdg-open) gets the path as an argument of its own, and a
//    file marked executable is still only handed over;
//  - on Windows the desktop's file associations open it (ShellExecuteW with the path as the
//    file to open and no command line), and program types (.exe, .bat, .lnk, ...) are
//    refused; an opener program, when given, is started directly (no cmd.exe) with the path
//    as its one argument.
namespace DesktopOpener
{
#if JUCE_WINDOWS
inline constexpr const char* desktopDefault = ""; // the desktop's own associations
#else
inline constexpr const char* desktopDefault = "xdg-open";
#endif

/** Starts the opener for the path and returns at once. */
juce::Result open (const juce::File& fileOrFolder, const juce::String& opener = desktopDefault);

/** Opens an http or https address in the desktop's browser (any other scheme is refused).
    Returns at once. */
juce::Result openWebAddress (const juce::String& address);

/** Whether Windows would run the file as a program, or hand it to one as a command, when
    asked to open it (by its extension: the system's PATHEXT and the other program types). */
bool isProgramType (const juce::File& file);

/** One argument as Windows programs read their command line: quoted, with backslashes before
    a quote doubled, so that the program gets the text back exactly. */
juce::String quotedArgument (const juce::String& argument);
} // namespace DesktopOpener

// Where the user manual is: the maker's common "User Manuals" folder first (where an install
// for every user puts it), then the user's own (an install without root), then beside the
// plug-in's binary (inside its VST3 or LV2 bundle, or beside the Standalone in the build).
namespace UserManual
{
/** "DrivemodellerCellaro Manual.pdf" */
juce::String fileName();

/** The user's own "User Manuals" folder: on Linux the maker's folder in the user's data folder
    ($XDG_DATA_HOME, else ~/.local/share); none elsewhere. */
juce::File userManualsFolder();

/** The manual's file, or an empty File when neither place has it. */
juce::File locate (const juce::File& pluginBinary);

/** The binary the plug-in was loaded from. */
juce::File pluginBinary();
} // namespace UserManual
