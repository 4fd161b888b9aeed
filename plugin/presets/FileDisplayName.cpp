// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/presets/FileDisplayName.h"

#include <cstring>
#include <string>

namespace
{
// The length of the strict UTF-8 sequence (RFC 3629: shortest form, no surrogates, at most
// U+10FFFF) that starts at p, or 0 when the byte at p starts none.
size_t sequenceAt (const unsigned char* p, size_t left) noexcept
{
    const unsigned c = p[0];
    if (c < 0x80)
        return 1;
    size_t n = 0;
    unsigned low = 0x80, high = 0xbf; // the range of the second byte
    if (c >= 0xc2 && c <= 0xdf)
        n = 2;
    else if (c >= 0xe0 && c <= 0xef)
    {
        n = 3;
        low = c == 0xe0 ? 0xa0 : 0x80;
        high = c == 0xed ? 0x9f : 0xbf;
    }
    else if (c >= 0xf0 && c <= 0xf4)
    {
        n = 4;
        low = c == 0xf0 ? 0x90 : 0x80;
        high = c == 0xf4 ? 0x8f : 0xbf;
    }
    if (n == 0 || n > left || p[1] < low || p[1] > high)
        return 0;
    for (size_t i = 2; i < n; ++i)
        if ((p[i] & 0xc0) != 0x80)
            return 0;
    return n;
}
} // namespace

juce::String fileDisplayName (const juce::String& path, bool keepExtension)
{
    // Separators are ASCII and so never part of a longer sequence: the name is cut by bytes.
    const char* bytes = path.toRawUTF8();
    const size_t length = std::strlen (bytes);
    size_t start = length;
    while (start > 0 && bytes[start - 1] != '/' && bytes[start - 1] != '\\')
        --start;

    std::string text;
    const auto* p = reinterpret_cast<const unsigned char*> (bytes);
    for (size_t i = start; i < length;)
    {
        if (const size_t n = sequenceAt (p + i, length - i); n > 0)
        {
            text.append (bytes + i, n);
            i += n;
        }
        else
        {
            text += "\xef\xbf\xbd"; // U+FFFD, one for every byte that does not decode
            ++i;
        }
    }

    const auto name = juce::String::fromUTF8 (text.data(), (int) text.size());
    if (keepExtension)
        return name;
    // Counted in characters of the decoded name, which is valid UTF-8 now.
    const int dot = name.lastIndexOfChar ('.');
    return dot > 0 ? name.substring (0, dot) : name;
}
