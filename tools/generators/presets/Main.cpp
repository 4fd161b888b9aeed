// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the factory presets: every preset of the table is set on a processor through its
// host parameters and written with the processor's own preset writer, so the files are
// exactly what "Save Preset" writes. Output: one archive for embedding and, optionally, the
// same files as a folder tree (for packages that install them into the common data folder).
#include "PresetTable.h"

#include "plugin/PluginProcessor.h"
#include "resources/FactoryPresetArchive.h"

#include <iostream>

namespace
{
// Prints the message to standard error with the tool's prefix and returns 1, so main can exit
// non-zero with a single `return fail (...)`.
int fail (const juce::String& message)
{
    std::cerr << "preset generator: " << message << std::endl;
    return 1;
}

// Turns one table line into a normalised 0..1 host value, using the parameter's kind. A choice
// matches its text exactly, case included, because it is looked up with s.value and not the
// lower-cased copy. A bool takes "on" or "off" in any case. Anything else must be plain digits and
// dots, and is used as the normalised value directly, with no conversion from the parameter's real
// range. -1 marks "no match", so "-0.2" fails on its sign and "1.5" fails on the range check.
bool applySetting (DrivemodellerCellaroAudioProcessor& processor, const PresetTable::Setting& s,
                   juce::String& error)
{
    const int index = processor.findParameter (s.parameter);
    if (index < 0)
    {
        error = "unknown parameter \"" + s.parameter + "\"";
        return false;
    }
    auto& parameter = processor.getHostParameter (index);
    const auto value = s.value.toLowerCase();
    float normalised = -1.0f;
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
    {
        const int k = choice->choices.indexOf (s.value);
        if (k >= 0)
            normalised = choice->convertTo0to1 ((float) k);
    }
    else if (dynamic_cast<juce::AudioParameterBool*> (&parameter) != nullptr)
    {
        if (value == "on" || value == "off")
            normalised = value == "on" ? 1.0f : 0.0f;
    }
    else if (s.value.containsOnly ("0123456789.") && s.value.isNotEmpty())
    {
        normalised = s.value.getFloatValue();
        if (normalised > 1.0f)
            normalised = -1.0f;
    }
    // Covers every way of not matching: an unknown choice text, a bool word other than on/off, a
    // negative or non-numeric knob value, and a knob value above 1.
    if (normalised < 0.0f)
    {
        error = "\"" + s.value + "\" is not a value of " + s.parameter;
        return false;
    }
    // The value goes through the host-parameter path, so the processor sees it exactly as it would
    // a host change.
    parameter.setValueNotifyingHost (normalised);
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
        return fail ("usage: cellaro_preset_generator ARCHIVE TABLE [FOLDER]");
    // Keeps JUCE initialised for the whole of main, before the processor below is constructed.
    const juce::ScopedJuceInitialiser_GUI juce;
    // Relative arguments are resolved against the current working directory.
    const juce::File archiveFile (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::File tableFile (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));

    PresetTable table;
    juce::String error;
    if (!table.parse (tableFile.loadFileAsString(), error))
        return fail (tableFile.getFileName() + ", " + error);

    DrivemodellerCellaroAudioProcessor processor;
    const auto extension = processor.getPresetExtension();
    std::vector<FactoryPresetArchive::Entry> entries;
    juce::StringArray seen;
    for (const auto& preset : table.presets)
    {
        const auto relativePath = preset.relativePath + "." + extension;
        // The name check ignores case, so "Clean/A" and "clean/a" count as a repeat.
        if (!FactoryPresetArchive::isSafeRelativePath (relativePath) || seen.contains (relativePath, true))
            return fail ("line " + juce::String (preset.line) + ": bad or repeated name \""
                         + preset.relativePath + "\"");
        seen.add (relativePath);

        // Every parameter is reset to its default before each preset. Without this, values set by
        // the previous preset would carry into the next one, instead of the program default the
        // table format promises.
        for (int i = 0; i < processor.getParameters().size(); ++i)
        {
            auto& parameter = processor.getHostParameter (i);
            parameter.setValueNotifyingHost (parameter.getDefaultValue());
        }
        // Clears the impulse path, so a preset never inherits an impulse file.
        processor.setImpulsePath ({});
        for (const auto& setting : preset.settings)
            if (!applySetting (processor, setting, error))
                return fail ("line " + juce::String (setting.line) + ": " + error);

        // Each preset is serialised by the processor's own XML writer and stored as UTF-8 bytes,
        // with no terminator.
        const auto text = processor.createPresetXml()->toString();
        entries.push_back ({ relativePath, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()) });
    }

    // The archive is written only after every preset has parsed and applied without error. Any
    // earlier failure returns before anything is written.
    const auto archive = FactoryPresetArchive::pack (entries);
    if (!archiveFile.replaceWithData (archive.getData(), archive.getSize()))
        return fail ("cannot write " + archiveFile.getFullPathName());

    if (argc > 3)
    {
        const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[3]));
        // The folder is deleted first, so files left over from earlier runs cannot linger beside
        // the new set.
        folder.deleteRecursively();
        for (const auto& e : entries)
        {
            const auto file = folder.getChildFile (e.relativePath);
            // The parent is created for nested names such as "Clean/Glass Chime".
            if (!file.getParentDirectory().createDirectory()
                || !file.replaceWithData (e.bytes.getData(), e.bytes.getSize()))
                return fail ("cannot write " + file.getFullPathName());
        }
    }
    std::cout << "factory presets: " << entries.size() << " written" << std::endl;
    return 0;
}
