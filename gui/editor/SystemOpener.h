// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>

namespace Torvel::SystemOpener
{
/** Opens a document, a folder or a web address with the desktop's own application. On Linux
    this runs xdg-open with the target as its one argument (no shell reads it, so quotes,
    "$(...)" or spaces in a path are only characters of the path). On Windows a web address
    must be http or https, and a document or folder is opened through the desktop's file
    associations, never run as a program (see DesktopOpener). Returns an explanation
    when nothing could be started, "" when the opener started. */
juce::String open (const juce::String& target);

/** The program and arguments open() starts on this platform (empty where the platform's
    own call is used instead). */
juce::StringArray commandFor (const juce::String& target);
} // namespace Torvel::SystemOpener
