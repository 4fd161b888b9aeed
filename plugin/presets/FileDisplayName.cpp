// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/presets/FileDisplayName.h"

#include "dsp/common/Utf8Sequence.h"

#include <cstring>
#include <string>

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
        if (const size_t n = utf8SequenceAt (p + i, length - i); n > 0)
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
