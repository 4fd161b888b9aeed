// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "resources/FactoryPresetArchive.h"

#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

/** A factory preset archive of (relative path, text) files, packed and unpacked again as the
    built-in set is: what the archive's reader keeps of them. */
inline FactoryPresetArchive packedArchive (std::initializer_list<std::pair<const char*, const char*>> files)
{
    std::vector<FactoryPresetArchive::Entry> entries;
    for (const auto& [path, text] : files)
        entries.push_back ({ path, juce::MemoryBlock (text, std::strlen (text)) });
    const auto packed = FactoryPresetArchive::pack (entries);
    return FactoryPresetArchive::unpack (packed.getData(), packed.getSize());
}
