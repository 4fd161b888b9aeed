// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/FactoryPresetArchive.h"

#include <cstring>

namespace
{
// The tag includes its trailing space, so strlen gives 5 and the record's byte count starts right
// after it.
constexpr const char* fileTag = "FILE ";
constexpr size_t maxPathLength = 512;
} // namespace

// A path is rejected if it is empty, longer than 512 characters, rooted, holds a backslash or
// colon, or contains a control character. Each '/'-separated segment must also be non-empty and
// must not start with '.', which rules out "." and "..".
bool FactoryPresetArchive::isSafeRelativePath (const juce::String& path)
{
    if (path.isEmpty() || path.length() > (int) maxPathLength || path.startsWithChar ('/')
        || path.startsWithChar ('\\') || path.containsChar (':') || path.containsChar ('\\'))
        return false;
    for (auto p = path.getCharPointer(); !p.isEmpty(); ++p)
        if (*p < 0x20 || *p == 0x7f)
            return false;
    for (const auto& part : juce::StringArray::fromTokens (path, "/", ""))
        if (part.isEmpty() || part == "." || part == ".." || part.startsWithChar ('.'))
            return false;
    return true;
}

FactoryPresetArchive FactoryPresetArchive::unpack (const void* data, size_t size)
{
    FactoryPresetArchive archive;
    const auto* bytes = static_cast<const char*> (data);
    const size_t tagLength = std::strlen (fileTag);
    size_t pos = 0;
    // Parsing stops at the first record that does not start with the tag or is malformed. The
    // entries read before it are kept.
    while (pos + tagLength < size && std::memcmp (bytes + pos, fileTag, tagLength) == 0)
    {
        pos += tagLength;
        const auto* lineEnd = static_cast<const char*> (std::memchr (bytes + pos, '\n', size - pos));
        if (lineEnd == nullptr)
            break;
        const auto header = juce::String::fromUTF8 (bytes + pos, (int) (lineEnd - (bytes + pos)));
        const auto countText = header.upToFirstOccurrenceOf (" ", false, false);
        const auto path = header.fromFirstOccurrenceOf (" ", false, false);
        // The count must be 1 to 9 digits, so it is at most 999,999,999 and fits in size_t.
        if (!countText.containsOnly ("0123456789") || countText.isEmpty() || countText.length() > 9)
            break;
        const auto count = (size_t) countText.getLargeIntValue();
        pos = (size_t) (lineEnd - bytes) + 1;
        // The count must fit in the remaining bytes and be followed by a newline. For "FILE 3
        // a.tvdcp\nabc\n", pos points at 'a', and bytes[pos + 3] is the final '\n'.
        if (count > size - pos || pos + count >= size || bytes[pos + count] != '\n')
            break;
        // An unsafe path drops only its own entry. The skip below still moves on to the next
        // record.
        if (isSafeRelativePath (path))
            archive.entries.push_back ({ path, juce::MemoryBlock (bytes + pos, count) });
        pos += count + 1;
    }
    return archive;
}

juce::MemoryBlock FactoryPresetArchive::pack (const std::vector<Entry>& entries)
{
    juce::MemoryOutputStream out;
    for (const auto& e : entries)
    {
        // The byte count is written in decimal, in the form unpack reads back. The path is not
        // checked here.
        out << fileTag << juce::String ((juce::int64) e.bytes.getSize()) << " " << e.relativePath << "\n";
        out.write (e.bytes.getData(), e.bytes.getSize());
        out << "\n";
    }
    return out.getMemoryBlock();
}
