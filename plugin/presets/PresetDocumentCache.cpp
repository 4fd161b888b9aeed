// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/presets/PresetDocumentCache.h"

#include "plugin/presets/PresetFileReader.h"

const juce::XmlElement* PresetDocumentCache::get (const juce::File& file)
{
    // A missing file drops its entry and is not cached, so it is checked again on every call.
    if (!file.existsAsFile())
    {
        forget (file);
        return nullptr;
    }
    const auto modified = file.getLastModificationTime().toMilliseconds();
    const auto size = file.getSize();
    const auto key = file.getFullPathName();

    if (auto it = entries.find (key);
        it != entries.end() && it->second.modified == modified && it->second.size == size)
        return it->second.document.get();

    // Reaching 256 entries clears the whole map instead of evicting one.
    if (entries.size() >= maxEntries)
        entries.clear();

    Entry entry;
    entry.modified = modified;
    entry.size = size;
    juce::String problem;
    // A failed parse stores a null document, so a broken file is not read again until its time or
    // size changes; the pointer stays owned here until the entry is replaced, forgotten or
    // cleared.
    entry.document = PresetFileReader::parse (file, problem);
    ++parseCount;
    return (entries[key] = std::move (entry)).document.get();
}

void PresetDocumentCache::forget (const juce::File& file)
{
    entries.erase (file.getFullPathName());
}
