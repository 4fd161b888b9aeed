// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the readers of the files the editor reads: a preset file and the
// settings file, through the same checks the plug-in applies before parsing, then through the
// preset's application (into a program store), the modified mark, and the state readers. Any
// crash, sanitizer report or broken promise (checked below) stops the fuzzer.
#include "plugin/ParameterTable.h"
#include "plugin/PatchDocuments.h"
#include "plugin/StateBlobReader.h"
#include "plugin/presets/EditorSettings.h"

#include <cmath>
#include <cstdint>

namespace
{
void check (bool promise)
{
    if (!promise)
        __builtin_trap();
}

// The parameter records as the processor describes its parameter objects.
std::vector<ParameterInfo> parameterInfos()
{
    std::vector<ParameterInfo> infos;
    for (int i = 0; i < numHostParameters; ++i)
    {
        const auto& spec = hostParameterSpec (i);
        ParameterInfo info;
        info.hostIndex = i;
        info.name = spec.name;
        info.defaultValue = spec.defaultValue;
        if (spec.kind == ParameterKind::Choice)
        {
            info.maximum = spec.choices.count - 1;
            info.isChoice = true;
        }
        else
        {
            info.maximum = spec.kind == ParameterKind::Bool ? 0 : 1;
        }
        infos.push_back (info);
    }
    return infos;
}

// Whatever a reader took in, what our writers then write is a document our reader accepts.
void expectReadable (const juce::XmlElement& written)
{
    const auto text = written.toString().toStdString();
    const auto verdict = StateBlobReader::check (text.data(), text.size());
    check (verdict == StateBlobReader::Verdict::ok || verdict == StateBlobReader::Verdict::tooLarge);
}

void readPreset (const juce::XmlElement& document)
{
    ProgramStore store;
    store.setParameterInfos (parameterInfos());
    store.initialise();
    PatchDocuments documents (store);

    const juce::XmlElement* properties = nullptr;
    if (PatchDocuments::checkPreset (&document, properties) == PatchDocuments::presetApplied)
    {
        documents.forEachPresetValue (
            *properties,
            [&store] (int index, float v)
            {
                check (index >= 0 && index < numHostParameters && std::isfinite (v) && v >= 0.0f
                       && v <= 1.0f);
                store.storeValue (index, v);
            },
            [&store] (int index, const juce::String& text) { store.storeText (index, text); });
        // What was just applied is no modification.
        check (!documents.isPresetModified (&document));
        juce::XmlElement preset ("x");
        expectReadable (documents.writePreset (preset));
    }

    documents.readFullState (document);
    documents.readCurrentProgram (document);
    juce::XmlElement full ("x"), current ("x");
    expectReadable (documents.writeFullState (full));
    expectReadable (documents.writeCurrentProgram (current));
}

void readSettings (const juce::XmlElement& document)
{
    EditorSettings settings;
    settings.readDocument (document);
    check (settings.defaultWidth == settings.defaultHeight);
    check (settings.defaultWidth >= EditorSettings::defaultSize
           && settings.defaultWidth <= EditorSettings::largestSize);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > StateBlobReader::maxTextBytes)
        return 0;
    const auto document = StateBlobReader::readText (reinterpret_cast<const char*> (data), size);
    if (document == nullptr)
        return 0;
    readPreset (*document);
    readSettings (*document);
    return 0;
}
