// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/StateBlobReader.h"

#include "dsp/common/Utf8Sequence.h"

#include <cstring>

namespace
{
// The header of JUCE's copyXmlToBinary: "VC2!" as a little-endian number, then the length.
constexpr juce::uint32 binaryXmlMagic = 0x21324356;
constexpr int headerBytes = 8;

using Verdict = StateBlobReader::Verdict;

// Strict UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing above U+10FFFF, no
// sequence cut short by the end of the text.
bool isStrictUtf8 (const unsigned char* s, size_t n) noexcept
{
    for (size_t i = 0; i < n;)
    {
        const size_t length = utf8SequenceAt (s + i, n - i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// Walks the markup the way JUCE's parser will, counting element depth. It accepts only a
// form on which the two cannot disagree about where a tag starts or ends: every tag is a
// name and quoted attributes, every '&' a complete reference the parser reads in a bounded
// number of characters. The scan stops at the first zero byte, as the parser does.
class MarkupScanner
{
public:
    MarkupScanner (const char* text, size_t length) noexcept
        : p (text)
        , end (static_cast<const char*> (std::memchr (text, 0, length)))
    {
        if (end == nullptr)
            end = text + length;
    }

    Verdict run() noexcept
    {
        while (p < end)
        {
            if (*p == '<')
            {
                const Verdict v = markup();
                if (v != Verdict::ok)
                    return v;
            }
            else if (*p == '&')
            {
                if (!reference())
                    return Verdict::notPlainXml;
            }
            else
            {
                ++p;
            }
        }
        return Verdict::ok;
    }

private:
    bool startsWith (const char* s) const noexcept
    {
        const size_t n = std::strlen (s);
        return (size_t) (end - p) >= n && std::memcmp (p, s, n) == 0;
    }

    // Moves past the next occurrence of terminator; false when there is none.
    bool skipPast (const char* terminator) noexcept
    {
        const size_t n = std::strlen (terminator);
        for (const char* q = p; (size_t) (end - q) >= n; ++q)
            if (std::memcmp (q, terminator, n) == 0)
            {
                p = q + n;
                return true;
            }
        return false;
    }

    static bool isSpace (char c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }

    // The ASCII characters of the parser's names; a name with any other character is refused.
    static bool isNameChar (char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
               || c == '-' || c == ':' || c == '.';
    }

    void skipSpace() noexcept
    {
        while (p < end && isSpace (*p))
            ++p;
    }

    bool name() noexcept
    {
        const char* start = p;
        while (p < end && isNameChar (*p))
            ++p;
        return p != start;
    }

    Verdict markup() noexcept
    {
        if (startsWith ("<!--"))
        {
            p += 4;
            return skipPast ("-->") ? Verdict::ok : Verdict::notPlainXml;
        }
        if (startsWith ("<![CDATA["))
        {
            p += 9;
            return skipPast ("]]>") ? Verdict::ok : Verdict::notPlainXml;
        }
        if (startsWith ("<?"))
        {
            // Only before the root: inside an element, JUCE's parser loops for ever on a
            // processing instruction that text follows.
            if (depth > 0)
                return Verdict::notPlainXml;
            p += 2;
            return skipPast ("?>") ? Verdict::ok : Verdict::notPlainXml;
        }
        if (startsWith ("</"))
        {
            // The parser ends the element at any close tag, whatever its name.
            p += 2;
            if (!skipPast (">"))
                return Verdict::notPlainXml;
            if (depth > 0)
                --depth;
            return Verdict::ok;
        }
        if (startsWith ("<!"))
            return Verdict::notPlainXml; // document types and their entities
        return element();
    }

    Verdict element() noexcept
    {
        ++p;
        skipSpace();
        if (!name())
            return Verdict::notPlainXml;
        for (;;)
        {
            skipSpace();
            if (p >= end)
                return Verdict::notPlainXml;
            if (*p == '>')
            {
                ++p;
                return ++depth > StateBlobReader::maxDepth ? Verdict::tooDeep : Verdict::ok;
            }
            if (*p == '/')
            {
                if (end - p < 2 || p[1] != '>')
                    return Verdict::notPlainXml;
                p += 2;
                // An empty element opens no level for what follows, but is one level itself.
                return depth + 1 > StateBlobReader::maxDepth ? Verdict::tooDeep : Verdict::ok;
            }
            if (!name())
                return Verdict::notPlainXml;
            skipSpace();
            if (p >= end || *p != '=')
                return Verdict::notPlainXml;
            ++p;
            skipSpace();
            if (!quoted())
                return Verdict::notPlainXml;
        }
    }

    bool quoted() noexcept
    {
        if (p >= end || (*p != '"' && *p != '\''))
            return false;
        const char quote = *p++;
        while (p < end)
        {
            if (*p == quote)
            {
                ++p;
                return true;
            }
            if (*p == '<')
                return false;
            if (*p == '&')
            {
                if (!reference())
                    return false;
            }
            else
            {
                ++p;
            }
        }
        return false;
    }

    // "&amp;" and its kin, or a character reference to a Unicode scalar value.
    bool reference() noexcept
    {
        ++p;
        for (const char* named : { "amp;", "lt;", "gt;", "quot;", "apos;" })
            if (startsWith (named))
            {
                p += std::strlen (named);
                return true;
            }
        if (p >= end || *p != '#')
            return false;
        ++p;
        const bool hex = p < end && (*p == 'x' || *p == 'X');
        if (hex)
            ++p;
        const int maxDigits = hex ? 6 : 7;
        long value = 0;
        int digits = 0;
        for (; p < end && *p != ';'; ++p)
        {
            const char c = *p;
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return false;
            if (++digits > maxDigits)
                return false;
            value = value * (hex ? 16 : 10) + d;
        }
        if (p >= end || digits == 0)
            return false;
        ++p;
        return value > 0 && value <= 0x10ffff && (value < 0xd800 || value > 0xdfff);
    }

    const char* p;
    const char* end;
    int depth = 0;
};
} // namespace

StateBlobReader::Verdict StateBlobReader::check (const char* text, size_t length) noexcept
{
    if (text == nullptr || length == 0)
        return Verdict::notABlob;
    if (length > maxTextBytes)
        return Verdict::tooLarge;
    if (!isValidUtf8 (text, length))
        return Verdict::invalidUtf8;
    return MarkupScanner (text, length).run();
}

bool StateBlobReader::isValidUtf8 (const char* text, size_t length) noexcept
{
    return isStrictUtf8 (reinterpret_cast<const unsigned char*> (text), length);
}

std::unique_ptr<juce::XmlElement> StateBlobReader::readText (const char* text, size_t length,
                                                             Verdict* verdict)
{
    const Verdict v = check (text, length);
    if (verdict != nullptr)
        *verdict = v;
    if (v != Verdict::ok)
        return nullptr;
    auto xml = juce::parseXML (juce::String::fromUTF8 (text, (int) length));
    // The checks do not ask for a root element: plain text passes them, and the parser refuses it.
    if (xml == nullptr && verdict != nullptr)
        *verdict = Verdict::notPlainXml;
    return xml;
}

std::unique_ptr<juce::XmlElement> StateBlobReader::readBlob (const void* data, int sizeInBytes,
                                                             Verdict* verdict)
{
    if (data == nullptr || sizeInBytes <= headerBytes
        || juce::ByteOrder::littleEndianInt (data) != binaryXmlMagic)
    {
        if (verdict != nullptr)
            *verdict = Verdict::notABlob;
        return nullptr;
    }
    const auto* bytes = static_cast<const char*> (data);
    const auto claimed = juce::ByteOrder::littleEndianInt (bytes + 4);
    // The text ends at the claimed length or at the end of the blob, whichever comes first.
    const auto available = (juce::uint32) (sizeInBytes - headerBytes);
    return readText (bytes + headerBytes, (size_t) std::min (claimed, available), verdict);
}

const char* StateBlobReader::describe (Verdict verdict) noexcept
{
    switch (verdict)
    {
        case Verdict::ok:
            return "ok";
        case Verdict::notABlob:
            return "not a state blob";
        case Verdict::tooLarge:
            return "larger than any state of ours";
        case Verdict::invalidUtf8:
            return "text is not valid UTF-8";
        case Verdict::tooDeep:
            return "elements nested too deep";
        case Verdict::notPlainXml:
            return "markup outside plain XML";
    }
    return "unknown";
}
