// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/PatchCodec.h"

#include "plugin/SharedConstants.h"
#include "plugin/StateBlobReader.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

namespace PatchCodec
{
// The stored value is clamped to 0..1 before scaling and the product to 0..maximum after, so even
// a NaN or out-of-range value yields a valid index; with maximum 3, stored 0.4 gives 1.2, which
// rounds to choice 1.
int choiceOf (const ParameterInfo& info, float stored) noexcept
{
    const float top = (float) info.maximum;
    return juce::roundToInt (juce::jlimit (0.0f, top, juce::jlimit (0.0f, 1.0f, stored) * top));
}

void writeValue (juce::XmlElement& parent, const ParameterInfo& info, float stored)
{
    auto* e = parent.createNewChildElement (shared::xml::valueTag);
    e->setAttribute (shared::xml::propertyAttribute, info.name);
    // A maximum of 0 marks a switch, whose content is "true" or "false" rather than a number.
    const bool isSwitch = info.maximum == 0;
    e->setAttribute (shared::xml::typeAttribute,
                     isSwitch ? shared::xml::booleanType : shared::xml::numberType);

    // A non-finite stored value is written as the parameter's default, so every written content
    // reads back as a finite number.
    const float v = juce::jlimit (0.0f, 1.0f, std::isfinite (stored) ? stored : info.getNormalisedDefault());
    juce::String content;
    // A choice is written as its index and a continuous value with five decimals, so 0.123456
    // becomes "0.12346"; decodeValue divides by maximum to undo either.
    if (isSwitch)
        content = v >= 0.5f ? "true" : "false"; // as juce::AudioParameterBool and the modules run it
    else if (info.isChoice)
        content = juce::String (choiceOf (info, v));
    else
        content = juce::String ((double) v, 5);
    e->addTextElement (content);
}

namespace
{
    const char* rawBytes (const juce::String& text, size_t& length)
    {
        // The length runs up to the first zero byte of the UTF-8 form, so the loops below walk the
        // raw bytes the string holds.
        const char* bytes = text.toRawUTF8();
        length = std::strlen (bytes);
        return bytes;
    }

    // The length of the strict UTF-8 sequence of a printable character at p, else 0.
    size_t printableSequenceAt (const unsigned char* p, size_t left)
    {
        // ASCII counts from space up to, but not including, DEL; tab, newline and the other
        // controls give 0.
        const unsigned c = p[0];
        if (c < 0x80)
            return c >= 0x20 && c != 0x7f ? 1 : 0;
        // The lead byte sets the length: 0xC3 asks for 2 bytes, while a continuation byte
        // (0x80..0xBF) as lead gives 0, as does a sequence that runs past the end or fails
        // StateBlobReader::isValidUtf8.
        const size_t n = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 0;
        if (n == 0 || n > left || !StateBlobReader::isValidUtf8 (reinterpret_cast<const char*> (p), n))
            return 0;
        // C1 controls (U+0080..U+009F) are no text either.
        return n == 2 && c == 0xc2 && p[1] < 0xa0 ? 0 : n;
    }

    bool namesEscaped (const juce::XmlElement& element, const juce::String& what)
    {
        // The escaped attribute is a space-separated list of names, and the match is on a whole
        // token, so "text" does not match "textual".
        return juce::StringArray::fromTokens (element.getStringAttribute (escapedAttribute), " ", "")
            .contains (what);
    }

    void markEscaped (juce::XmlElement& element, const juce::String& what)
    {
        auto names = juce::StringArray::fromTokens (element.getStringAttribute (escapedAttribute), " ", "");
        names.addIfNotAlreadyThere (what);
        element.setAttribute (escapedAttribute, names.joinIntoString (" "));
    }
} // namespace

bool needsEscaping (const juce::String& text)
{
    size_t length = 0;
    const auto* p = reinterpret_cast<const unsigned char*> (rawBytes (text, length));
    // A nonempty text of nothing but whitespace is escaped because the parser drops it; an empty
    // text has length 0 and needs nothing.
    if (length > 0 && !text.containsNonWhitespaceChars())
        return true;
    for (size_t i = 0; i < length;)
    {
        const size_t n = printableSequenceAt (p + i, length - i);
        if (n == 0)
            return true;
        i += n;
    }
    return false;
}

juce::String escapeBytes (const juce::String& text)
{
    size_t length = 0;
    const auto* p = reinterpret_cast<const unsigned char*> (rawBytes (text, length));
    // For an all-blank text n is forced to 0, so every byte is escaped: " " becomes "%20", which
    // the parser keeps.
    const bool allBlank = !text.containsNonWhitespaceChars();
    std::string out;
    const auto escape = [&out] (unsigned char c)
    {
        static const char* digits = "0123456789ABCDEF";
        out += '%';
        out += digits[c >> 4];
        out += digits[c & 15];
    };
    for (size_t i = 0; i < length;)
    {
        const size_t n = allBlank ? 0 : printableSequenceAt (p + i, length - i);
        // '%' is always escaped as "%25" so that unescapeBytes never takes a literal percent for
        // an escape. One byte is escaped per step, so an invalid lead 0xE9 followed by "x" gives
        // "%E9x" and the "x" survives.
        if (n == 0 || p[i] == '%')
        {
            escape (p[i++]);
            continue;
        }
        out.append (reinterpret_cast<const char*> (p + i), n);
        i += n;
    }
    return juce::String::fromUTF8 (out.data(), (int) out.size());
}

juce::String unescapeBytes (const juce::String& escaped)
{
    size_t length = 0;
    const char* p = rawBytes (escaped, length);
    std::string out;
    for (size_t i = 0; i < length; ++i)
    {
        // An escape needs '%' and two more bytes inside the text; a "%4" at the very end has no
        // third byte and is copied as it is.
        const int high = i + 2 < length && p[i] == '%'
                             ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) p[i + 1])
                             : -1;
        const int low =
            high >= 0 ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) p[i + 2]) : -1;
        // %00 stays as text because a zero byte would end the string's UTF-8 form; "%25" becomes
        // '%' and "%E9" the single byte 0xE9.
        if (high >= 0 && low >= 0 && (high | low) != 0)
        {
            out += (char) (high * 16 + low);
            i += 2;
        }
        else
            out += p[i];
    }
    // Byte for byte: JUCE copies text between two UTF-8 pointers without decoding it.
    return juce::String (juce::CharPointer_UTF8 (out.data()),
                         juce::CharPointer_UTF8 (out.data() + out.size()));
}

void writeText (juce::XmlElement& parent, const juce::String& name, const juce::String& text)
{
    auto* e = parent.createNewChildElement (shared::xml::textTag);
    e->setAttribute (shared::xml::propertyAttribute, name);
    e->setAttribute (shared::xml::typeAttribute, shared::xml::textType);
    if (needsEscaping (text))
    {
        // markEscaped runs after the property and type attributes are set, so "escaped" comes
        // third and positional readers still find the property at position 1.
        markEscaped (*e, escapedContent);
        e->addTextElement (escapeBytes (text));
    }
    else
    {
        e->addTextElement (text);
    }
}

juce::String textOf (const juce::XmlElement& element)
{
    const auto content = contentOf (element);
    // Only an element marked for its content is unescaped, so a plain text that happens to contain
    // "%41" reads back unchanged.
    return namesEscaped (element, escapedContent) ? unescapeBytes (content) : content;
}

void setTextAttribute (juce::XmlElement& element, const char* name, const juce::String& text)
{
    if (!needsEscaping (text))
    {
        element.setAttribute (name, text);
        return;
    }
    // The text attribute is set before markEscaped, so on a new element "escaped" follows it and
    // the positions readers use stay as written.
    element.setAttribute (name, escapeBytes (text));
    markEscaped (element, name);
}

juce::String textAttributeAt (const juce::XmlElement& element, int position)
{
    const auto value = attributeAt (element, position);
    // This range check guards getAttributeName; an out-of-range position has already given "" from
    // attributeAt.
    if (position < 1 || position > element.getNumAttributes())
        return value;
    return namesEscaped (element, element.getAttributeName (position - 1)) ? unescapeBytes (value) : value;
}

float decodeValue (const ParameterInfo& info, const juce::String& content)
{
    float v = 0.0f;
    if (info.maximum == 0)
        v = content.trim() == "true" ? 1.0f : 0.0f;
    else if (info.maximum < 0)
        v = 0.0f;
    else
    {
        // A finite number beyond float range is clamped like any other out of range; only
        // infinities and NaN (and what cannot be read) fall back to the default.
        const double read = content.getDoubleValue();
        // Clamping to ±FLT_MAX keeps the double-to-float conversion in range: with maximum 10,
        // "1e300" gives FLT_MAX / 10, which the final clamp turns into 1.
        const auto number = std::isfinite (read)
                                ? (float) juce::jlimit ((double) -FLT_MAX, (double) FLT_MAX, read)
                                : (float) read;
        // The tiny addition leaves a choice a hair below its exact fraction: "2" with maximum 3
        // gives 0.66666644, which choiceOf turns back into 1.9999993 and rounds to 2.
        v = info.isChoice ? number / ((float) info.maximum + 0.000001f) : number / (float) info.maximum;
    }
    if (!std::isfinite (v))
        return info.getNormalisedDefault();
    return juce::jlimit (0.0f, 1.0f, v);
}

juce::String attributeAt (const juce::XmlElement& element, int position)
{
    if (position < 1 || position > element.getNumAttributes())
        return {};
    return element.getAttributeValue (position - 1);
}

int intAttributeAt (const juce::XmlElement& element, int position)
{
    // getIntValue reads a leading integer, so "" or non-numeric text gives 0.
    return attributeAt (element, position).getIntValue();
}

juce::String contentOf (const juce::XmlElement& element)
{
    // getAllSubText joins the text of every nested element, not only the first text child.
    return element.getAllSubText();
}

bool contentIsTrue (const juce::XmlElement& element)
{
    return contentOf (element).trim() == "true";
}
} // namespace PatchCodec
