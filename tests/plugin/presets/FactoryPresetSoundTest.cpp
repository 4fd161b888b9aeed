#include "PresetSound.h"
#include "resources/FactoryPresets.h"

#include <gtest/gtest.h>

#include <cstdio>

// Every factory preset rendered with the demo riff and measured. The limits are one table,
// per folder, to re-tune when the amplifiers' calibration moves: distortion is the part of
// the output that no linear response explains (harmonic and intermodulation products
// together, so it reads higher than a THD figure of the same sound).
namespace
{
struct SoundLimits
{
    const char* folder; // "" for the presets at the top
    float maxDistortion;
    float minDistortion;
};

// Measured on the recalibrated amplifiers, whose preamps clip later than the first tables did:
// a lead or bass rig counts as driven from a fifth of its output in distortion.
constexpr SoundLimits limitsByFolder[] = {
    { "Clean", 0.03f, 0.0f },     { "Crunch", 0.75f, 0.08f },         { "Lead", 1.0f, 0.20f },
    { "High Gain", 1.0f, 0.40f }, { "Bass-heavy Rigs", 1.0f, 0.15f }, { "", 1.0f, 0.0f },
};

constexpr float maxPeak = 0.89f;     // -1 dBFS at the default output level
constexpr float minLevelDb = -55.0f; // riff RMS: nothing is silent

const SoundLimits& limitsFor (const juce::String& relativePath)
{
    const auto folder = relativePath.upToFirstOccurrenceOf ("/", false, false);
    for (const auto& l : limitsByFolder)
        if (relativePath.containsChar ('/') && folder == l.folder)
            return l;
    return limitsByFolder[std::size (limitsByFolder) - 1];
}

// Unoptimised (sanitizer) builds render a sample of the set: every sound is checked by the
// optimised build, memory and undefined behaviour by the sample.
bool isMeasuredInThisBuild (const juce::String& relativePath)
{
#ifdef NDEBUG
    juce::ignoreUnused (relativePath);
    return true;
#else
    return relativePath == "Tight Riffs.tvdcp" || relativePath == "Clean/Glass Chime.tvdcp";
#endif
}
} // namespace

TEST (FactoryPresets, TheBuiltInSetIsCompleteAndEveryFileIsAPresetOfOurs)
{
    const auto& set = FactoryPresets::builtInSet();
    ASSERT_GE (set.entries.size(), 26u);
    juce::StringArray folders, names;
    for (const auto& e : set.entries)
    {
        names.add (e.relativePath);
        if (e.relativePath.containsChar ('/'))
            folders.addIfNotAlreadyThere (e.relativePath.upToFirstOccurrenceOf ("/", false, false));
        const auto xml = juce::XmlDocument::parse (e.bytes.toString());
        ASSERT_NE (xml, nullptr) << e.relativePath;
        ProcessorHarness h;
        EXPECT_EQ (static_cast<EditorInterface&> (h.processor).loadPreset (xml.get()),
                   EditorInterface::presetApplied)
            << e.relativePath;
    }
    EXPECT_TRUE (names.contains ("Init.tvdcp"));
    EXPECT_TRUE (names.contains ("Tight Riffs.tvdcp"));
    for (const char* folder : { "Clean", "Crunch", "Lead", "High Gain" })
        EXPECT_TRUE (folders.contains (folder)) << folder;
    int inFolders = 0;
    for (const auto& n : names)
        inFolders += n.containsChar ('/') ? 1 : 0;
    EXPECT_GE (inFolders, 24);
}

TEST (FactoryPresets, TightRiffsIsWhatAFreshInstanceHolds)
{
    ProcessorHarness h;
    EditorInterface& editor = h.processor;
    for (const auto& e : FactoryPresets::builtInSet().entries)
        if (e.relativePath == editor.getPresetPath())
        {
            EXPECT_EQ (editor.createPresetXml()->toString(), e.bytes.toString());
            return;
        }
    FAIL() << "no preset for the program defaults' path";
}

TEST (FactoryPresets, EachSoundsAsItsFolderPromises)
{
    for (const auto& e : FactoryPresets::builtInSet().entries)
    {
        if (!isMeasuredInThisBuild (e.relativePath))
            continue;
        const auto xml = juce::XmlDocument::parse (e.bytes.toString());
        ASSERT_NE (xml, nullptr);
        const auto figures = PresetSound::measure (*xml);
        const auto& limits = limitsFor (e.relativePath);
        std::printf ("%-40s distortion %5.1f %%  peak %5.1f dBFS  level %5.1f dBFS\n",
                     e.relativePath.toRawUTF8(), 100.0f * figures.distortion,
                     juce::Decibels::gainToDecibels (figures.peak), figures.rmsDb);
        EXPECT_LE (figures.distortion, limits.maxDistortion) << e.relativePath;
        EXPECT_GE (figures.distortion, limits.minDistortion) << e.relativePath;
        EXPECT_LE (figures.peak, maxPeak) << e.relativePath;
        EXPECT_GE (figures.rmsDb, minLevelDb) << e.relativePath;
    }
}
