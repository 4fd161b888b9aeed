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

/** Appends a "Text" element. */
void writeText (juce::XmlElement& parent, const juce::String& name, const juce::String& text);

/** The normalised value an element's content gives a parameter; non-finite numbers
    take the parameter's default, others are clamped to 0..1. */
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
