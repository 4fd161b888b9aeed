#include "plugin/presets/PresetFileReader.h"

#include "plugin/PatchDocuments.h"

namespace PresetFileReader
{
std::unique_ptr<juce::XmlElement> parse (const juce::File& file, juce::String& problem)
{
    if (!file.existsAsFile())
    {
        problem = "the file does not exist";
        return {};
    }
    const auto size = file.getSize();
    if (size > maxPresetBytes)
    {
        problem =
            "the file is too large to be a preset (" + juce::File::descriptionOfSizeInBytes (size) + ")";
        return {};
    }
    juce::MemoryBlock bytes;
    if (!file.loadFileAsData (bytes))
    {
        problem = "the file cannot be read";
        return {};
    }
    if (bytes.getSize() > (size_t) maxPresetBytes)
    {
        problem = "the file is too large to be a preset";
        return {};
    }
    juce::XmlDocument parser (bytes.toString());
    auto xml = parser.getDocumentElement();
    if (xml == nullptr)
        problem = "the file is not XML (" + parser.getLastParseError() + ")";
    return xml;
}

Document read (const juce::File& file)
{
    Document result;
    auto xml = parse (file, result.problem);
    if (xml == nullptr)
        return result;

    const juce::XmlElement* properties = nullptr;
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
    result.newerVersion = PatchDocuments::appliedResult (*properties) == PatchDocuments::newerPresetApplied;
    result.xml = std::move (xml);
    return result;
}
} // namespace PresetFileReader
