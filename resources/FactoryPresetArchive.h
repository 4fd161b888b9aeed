// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The factory presets built into the plug-in: a set of files under relative paths
// ("Clean/Glass Chime.tvdcp"), packed as a plain text archive by the preset generator:
//
//   FILE <byte count> <relative path>\n<bytes>\n   (repeated)
//
// Unpacking checks every count and path: a path that is absolute, climbs with "..", or
// holds anything but printable characters is dropped.
struct FactoryPresetArchive
{
    struct Entry
    {
        juce::String relativePath;
        juce::MemoryBlock bytes;
    };

    std::vector<Entry> entries;

    bool isEmpty() const noexcept { return entries.empty(); }

    static FactoryPresetArchive unpack (const void* data, size_t size);
    static juce::MemoryBlock pack (const std::vector<Entry>& entries);
    static bool isSafeRelativePath (const juce::String& path);
};
