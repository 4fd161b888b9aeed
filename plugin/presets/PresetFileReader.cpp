// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/presets/PresetFileReader.h"

#include "dsp/common/RegularFile.h"
#include "plugin/PatchDocuments.h"
#include "plugin/StateBlobReader.h"

namespace PresetFileReader
{
std::unique_ptr<juce::XmlElement> parse (const juce::File& file, juce::String& problem)
{
    std::string text;
    // The read stops at maxPresetBytes (1 << 20, that is 1,048,576 bytes), and an oversized file
    // gets its own wording instead of the generic status description.
    const auto status =
        RegularFile::readAll (file.getFullPathName().toRawUTF8(), (size_t) maxPresetBytes, text);
    if (status != RegularFile::Status::ok)
    {
        problem = status == RegularFile::Status::tooLarge
                      ? juce::String ("the file is too large to be a preset")
                      : juce::String (RegularFile::describe (status));
        return {};
    }
    // The same checks as a host's state (size, depth, encoding, plain markup) before parsing:
    // the parser recurses once per level, and a deep file would overflow the stack.
    StateBlobReader::Verdict verdict;
    auto xml = StateBlobReader::readText (text.data(), text.size(), &verdict);
    // An empty file is reported as empty rather than through the verdict; on success problem is
    // left as the caller passed it.
    if (xml == nullptr)
        problem = juce::String ("the file is not XML this plug-in reads (")
                  + (text.empty() ? "empty" : StateBlobReader::describe (verdict)) + ")";
    return xml;
}

Document read (const juce::File& file)
{
    Document result;
    // A refused parse leaves xml null and problem filled, so the result goes back invalid as it
    // stands.
    auto xml = parse (file, result.problem);
    if (xml == nullptr)
        return result;

    const juce::XmlElement* properties = nullptr;
    // Only presetApplied continues, and properties is read only on that path; every answer other
    // than foreignProduct and presetApplied counts as not a preset.
    switch (PatchDocuments::checkPreset (xml.get(), properties))
    {
        case PatchDocuments::foreignProduct:
            result.problem = "the file is a preset of another product";
            return result;
        case PatchDocuments::presetApplied:
            break;
        default:
            result.problem = "the file is not a preset";
            return result;
    }
    // A newer-version preset is still valid; newerVersion lets the caller add the warning from
    // newerPresetMessage.
    result.newerVersion = PatchDocuments::appliedResult (*properties) == PatchDocuments::newerPresetApplied;
    result.xml = std::move (xml);
    return result;
}
} // namespace PresetFileReader
