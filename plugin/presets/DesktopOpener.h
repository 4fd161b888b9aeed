#pragma once

#include <juce_core/juce_core.h>

// Hands a file or folder to the desktop (the manual to the PDF viewer, the preset folder to
// the file manager). On Linux the opener program gets the path as an argument of its own:
// no shell ever reads the path, and a file is never run even when it is marked executable.
namespace DesktopOpener
{
/** Starts the opener (xdg-open unless given) for the path and returns at once. */
juce::Result open (const juce::File& fileOrFolder, const juce::String& opener = "xdg-open");
} // namespace DesktopOpener

// Where the user manual is: the maker's common "User Manuals" folder first, then beside the
// plug-in's binary (inside its VST3 or LV2 bundle).
namespace UserManual
{
/** "DrivemodellerCellaro Manual.pdf" */
juce::String fileName();

/** The manual's file, or an empty File when neither place has it. */
juce::File locate (const juce::File& pluginBinary);

/** The binary the plug-in was loaded from. */
juce::File pluginBinary();
} // namespace UserManual
