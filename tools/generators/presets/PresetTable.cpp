// SPDX-License-Identifier: GPL-3.0-or-later
#include "PresetTable.h"

// Lines are numbered from 1. A line starting with "preset " opens a new preset. Any other
// non-blank line must contain '=' and come after some preset, or parsing stops with an error. For
// example, "ampType = A" becomes parameter "ampType", value "A".
bool PresetTable::parse (const juce::String& text, juce::String& error)
{
    presets.clear();
    int lineNumber = 0;
    for (auto line : juce::StringArray::fromLines (text))
    {
        ++lineNumber;
        // A '#' anywhere ends the line, so a value cannot contain '#'.
        line = line.upToFirstOccurrenceOf ("#", false, false).trim();
        if (line.isEmpty())
            continue;
        if (line.startsWith ("preset "))
        {
            presets.push_back (
                { line.fromFirstOccurrenceOf ("preset ", false, false).trim(), {}, lineNumber });
            continue;
        }
        if (presets.empty() || !line.containsChar ('='))
        {
            error = "line " + juce::String (lineNumber)
                    + ": expected \"preset <name>\" or \"<parameter> = <value>\"";
            return false;
        }
        // The line is split at the first '=', so the value may itself contain '='. Quotes around
        // the value are removed.
        presets.back().settings.push_back ({ line.upToFirstOccurrenceOf ("=", false, false).trim(),
                                             line.fromFirstOccurrenceOf ("=", false, false).trim().unquoted(),
                                             lineNumber });
    }
    return true;
}
