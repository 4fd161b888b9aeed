// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/PluginProcessor.h"
#include "plugin/presets/PresetFileReader.h"
#include "plugin/presets/PresetLibrary.h"

#include <benchmark/benchmark.h>

// The preset box's work on the message thread: reading the preset folder again each time the
// box opens (1000 presets in 50 sub-folders), and loading one preset (read, parse, check,
// apply to the parameters; the modules' own rebuild on the audio side is not in it).

namespace
{
// Shared fixture: a processor and a temporary folder of 50 Style folders with 20 identical presets
// each, deleted when the fixture is destroyed. The initialiser is declared before the processor,
// so it is built before it and torn down after it.
struct PresetFolder
{
    PresetFolder()
    {
        folder.createDirectory();
        // The processor's current settings are serialised once and written to all 1000 files.
        const auto text = processor.createPresetXml()->toString();
        for (int f = 0; f < 50; ++f)
            for (int p = 0; p < 20; ++p)
            {
                const auto file = folder.getChildFile ("Style " + juce::String (f) + "/Preset "
                                                       + juce::String (p) + ".tvdcp");
                file.create();
                file.replaceWithText (text);
            }
    }
    ~PresetFolder() { folder.deleteRecursively(); }

    const juce::ScopedJuceInitialiser_GUI juce;
    DrivemodellerCellaroAudioProcessor processor;
    // getNonexistentChildFile picks a name not yet present in the temp directory, so an existing
    // folder is never reused or deleted.
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("cellaro-bench-presets-", "", false);
};

// Built on first call, by whichever benchmark runs first and outside its timed loop, then shared
// by all; the folder goes when statics are destroyed at exit.
PresetFolder& presetFolder()
{
    static PresetFolder f;
    return f;
}
} // namespace

static void rescanThousandPresets (benchmark::State& state)
{
    auto& f = presetFolder();
    PresetLibrary library (f.processor, f.folder, f.folder.getChildFile ("Init.tvdcp"));
    for (auto _ : state)
    {
        // Each iteration lists and reads the whole folder again; the counter below reports what
        // the last rescan found.
        library.rescan();
        benchmark::DoNotOptimize (library.files().data());
    }
    state.counters["presets"] = (double) library.files().size();
}
BENCHMARK (rescanThousandPresets)->Unit (benchmark::kMillisecond);

static void readAndCheckPreset (benchmark::State& state)
{
    const auto file = presetFolder().folder.getChildFile ("Style 7/Preset 3.tvdcp");
    for (auto _ : state)
    {
        // Reading and parsing only: nothing is applied to the processor.
        auto document = PresetFileReader::read (file);
        benchmark::DoNotOptimize (document.xml.get());
    }
}
BENCHMARK (readAndCheckPreset)->Unit (benchmark::kMicrosecond);

static void loadPreset (benchmark::State& state)
{
    auto& f = presetFolder();
    PresetLibrary library (f.processor, f.folder, f.folder.getChildFile ("Init.tvdcp"));
    const auto file = f.folder.getChildFile ("Style 7/Preset 3.tvdcp");
    // Applies the same file to the shared processor's parameters on every iteration.
    for (auto _ : state)
        benchmark::DoNotOptimize (library.loadPresetFile (file).applied);
}
BENCHMARK (loadPreset)->Unit (benchmark::kMicrosecond);

static void modifiedMarkUnderAutomation (benchmark::State& state)
{
    auto& f = presetFolder();
    PresetLibrary library (f.processor, f.folder, f.folder.getChildFile ("Init.tvdcp"));
    library.rescan();
    library.loadPresetFile (f.folder.getChildFile ("Style 7/Preset 3.tvdcp"));
    // Only the label query is timed, with the library rescanned and a preset loaded beforehand.
    for (auto _ : state)
        benchmark::DoNotOptimize (library.currentPresetLabel());
}
BENCHMARK (modifiedMarkUnderAutomation)->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
