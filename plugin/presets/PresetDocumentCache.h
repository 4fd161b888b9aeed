// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <memory>

// The parsed preset documents, per path, kept while the file's modification time and size
// stay the same: the modified mark is checked many times a second under automation, and the
// file is read again only after it changed on disk.
class PresetDocumentCache
{
public:
    /** The document of a file, parsed once per change of the file; null for a file that is
        missing or cannot be parsed (that answer is cached too). */
    const juce::XmlElement* get (const juce::File& file);

    /** Forgets one file (after this program wrote it) or every file. */
    void forget (const juce::File& file);
    void clear() { entries.clear(); }

    /** How many times a file was read and parsed, for tests. */
    int getParseCount() const noexcept { return parseCount; }

private:
    struct Entry
    {
        juce::int64 modified = 0;
        juce::int64 size = -1;
        std::unique_ptr<juce::XmlElement> document;
    };
    std::map<juce::String, Entry> entries;
    int parseCount = 0;

    static constexpr size_t maxEntries = 256;
};
