// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

// Reads the state blob a host hands over (JUCE's binary-XML wrapping: a magic number, a
// length, the document as UTF-8 text) into a document, refusing before any parsing whatever
// could hurt the XML parser: JUCE's parser recurses once per nesting level and trusts its
// text to be valid UTF-8, so a deeply nested or malformed text would overflow the stack or
// read past the buffer.
//
// Preset files and the editor's settings file pass the same checks (readText), so no
// document of ours reaches the parser unchecked.
//
// The text must be strict UTF-8, no larger than maxTextBytes, and written in the plain XML
// that our writers produce: elements nested at most maxDepth deep, attribute values in
// quotes, only the five named entities and numeric character references, comments, CDATA
// sections and, before the root only, processing instructions; no document type
// declarations (and so no entity definitions). Anything else is refused as a whole.
class StateBlobReader
{
public:
    /** Our documents nest five elements deep (root, properties, program, channel, value). */
    static constexpr int maxDepth = 16;
    /** A full twelve-program state is about 75 KB, 140 KB with the longest texts. */
    static constexpr size_t maxTextBytes = size_t (1) << 20;

    enum class Verdict
    {
        ok,
        notABlob, // no binary-XML header, or an empty text
        tooLarge, // the text is larger than maxTextBytes
        invalidUtf8,
        tooDeep,    // elements nest deeper than maxDepth
        notPlainXml // markup outside the accepted form, or cut short
    };

    /** The document inside a host blob, or nullptr (with the reason in verdict when given). */
    static std::unique_ptr<juce::XmlElement> readBlob (const void* data, int sizeInBytes,
                                                       Verdict* verdict = nullptr);

    /** The document of an XML text (a preset file's contents), or nullptr. */
    static std::unique_ptr<juce::XmlElement> readText (const char* text, size_t length,
                                                       Verdict* verdict = nullptr);

    /** Strict UTF-8 (RFC 3629), as check() requires of a whole document. */
    static bool isValidUtf8 (const char* text, size_t length) noexcept;

    /** Checks a text without parsing it. */
    static Verdict check (const char* text, size_t length) noexcept;

    static const char* describe (Verdict verdict) noexcept;
};
