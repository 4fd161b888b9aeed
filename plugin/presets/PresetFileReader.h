// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Reads a preset file as hostile input: a size limit before anything is read, XML parsing,
// and the checks that the document is a preset of this product, all before anything is
// applied. A refused file comes back with the reason in words.
namespace PresetFileReader
{
/** Preset documents are a few kilobytes; anything far larger is not one of ours. */
inline constexpr juce::int64 maxPresetBytes = 1 << 20;

struct Document
{
    std::unique_ptr<juce::XmlElement> xml; // null when refused
    juce::String problem;                  // why it was refused
    bool newerVersion = false;             // written by a later version (still applied)

    bool isValid() const noexcept { return xml != nullptr; }
};

/** Parses only; no check of what the document is. Null for a missing, huge or broken file. */
std::unique_ptr<juce::XmlElement> parse (const juce::File& file, juce::String& problem);

/** Parses and checks: the root "torvelPatch", a "Properties" element, this product. */
Document read (const juce::File& file);
} // namespace PresetFileReader
