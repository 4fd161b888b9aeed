// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plugin/ParameterInfo.h"

#include <juce_core/juce_core.h>

// Encoding and decoding of the values in the state and preset documents. Elements are
// read by attribute position, as the documents define them, and every value read is
// treated as hostile: it comes back finite and inside 0..1.
namespace PatchCodec
{
/** Appends the "Value" element of one parameter. Choices and switches are encoded as
    the parameter object runs them, so a stored value reloads as the choice it ran as. */
void writeValue (juce::XmlElement& parent, const ParameterInfo& info, float stored);

/** The choice a stored value runs as: what juce::AudioParameterChoice makes of it (the value
    times the largest index, rounded to nearest, ties to even, in single precision). */
int choiceOf (const ParameterInfo& info, float stored) noexcept;

/** Appends a "Text" element. A text that would not come back unchanged (see needsEscaping)
    is written escaped, and the element says so (see escapedAttribute). */
void writeText (juce::XmlElement& parent, const juce::String& name, const juce::String& text);

/** The text of a "Text" element as it was written, escaped or not. */
juce::String textOf (const juce::XmlElement& element);

/** Sets an attribute to a text (a preset path), escaped when needed like writeText's. */
void setTextAttribute (juce::XmlElement& element, const char* name, const juce::String& text);

/** The text attribute at a 1-based position, as it was written, escaped or not. */
juce::String textAttributeAt (const juce::XmlElement& element, int position);

// File names are bytes, not always UTF-8 (a Latin-1 name, a lone surrogate from Windows), and
// XML holds only UTF-8 text without most control characters; a name written as it is comes
// back garbled or makes the document unreadable. Such a text is written with every byte that
// XML cannot carry, and every '%', as %XX, and the element gets the attribute "escaped",
// after the attributes readers take by position, naming what is escaped ("text" for the
// content, or the attribute's name). An older reader parses the document all the same and
// takes the escaped text as it stands; ordinary names are written exactly as before.
inline constexpr const char* escapedAttribute = "escaped";
inline constexpr const char* escapedContent = "text";

/** Whether a text would not come back unchanged through a document: bytes that are not strict
    UTF-8, control characters, or nothing but blanks (which the parser drops). */
bool needsEscaping (const juce::String& text);
juce::String escapeBytes (const juce::String& text);
/** The bytes an escaped text stands for; %XX that is not two hex digits, or %00, stays as it is. */
juce::String unescapeBytes (const juce::String& escaped);

/** The normalised value an element's content gives a parameter; non-finite numbers
    take the parameter's default, others (however large) are clamped to 0..1. */
float decodeValue (const ParameterInfo& info, const juce::String& content);

/** The value of the attribute at a 1-based position, "" when there is none. */
juce::String attributeAt (const juce::XmlElement& element, int position);

/** The attribute at a position read as an integer (a leading number, else 0). */
int intAttributeAt (const juce::XmlElement& element, int position);

/** The element's whole text, trimmed, equals "true". */
bool contentIsTrue (const juce::XmlElement& element);

/** The element's whole text. */
juce::String contentOf (const juce::XmlElement& element);
} // namespace PatchCodec
