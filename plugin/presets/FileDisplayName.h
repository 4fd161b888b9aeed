// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>

// File names are bytes. A juce::String made from a path keeps them as they are (that is how
// an impulse or preset path reaches the file it was read from), but JUCE's own text functions
// step through such a string inconsistently once a byte is not UTF-8: File's name and
// extension functions cut it at the wrong place, and a drawn Latin-1 byte turns into a control
// character. Lists and titles take their names from here instead.

/** The name a list shows for the file at path (its bytes, as the system gave them): the part
    after the last separator ('/', and '\' too, so that a path saved on Windows still names its
    file), decoded as UTF-8 with every byte that does not decode replaced by U+FFFD, and, unless
    keepExtension, its last extension removed whole (a name that only starts with a dot keeps
    it). */
juce::String fileDisplayName (const juce::String& path, bool keepExtension = false);
