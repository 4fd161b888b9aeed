// SPDX-License-Identifier: GPL-3.0-or-later
#include "PresetSound.h"
#include "resources/FactoryPresets.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <tuple>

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
    float minHeldNoteThd; // percent, a 440 Hz note at -20 dBFS
    float maxHeldNoteThd;
};

// A held note tells the folders apart as a guitarist hears them: clean stays under 3 %, crunch
// sits between breakup and a full drive, leads, high gain and the bass rigs are well past 10 %.
// The riff's distortion counts from a fifth of the output for a driven rig; a clean rig played
// as loud as the others lets the riff's hardest attacks touch the preamp, a few per cent of it.
constexpr float anyThd = 1000.0f;
constexpr SoundLimits limitsByFolder[] = {
    { "Clean", 0.10f, 0.0f, 0.0f, 3.0f },
    { "Crunch", 0.75f, 0.08f, 3.0f, 15.0f },
    { "Lead", 1.0f, 0.20f, 10.0f, anyThd },
    { "High Gain", 1.0f, 0.40f, 10.0f, anyThd },
    { "Bass-heavy Rigs", 1.0f, 0.15f, 10.0f, anyThd },
    { "", 1.0f, 0.0f, 0.0f, anyThd },
};

// Changing presets keeps the playing level: every preset plays the whole demo riff within this
// many dB of the others.
constexpr float maxLevelSpreadDb = 6.0f;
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
    float quietest = 1000.0f, loudest = -1000.0f;
    juce::String quietestName, loudestName;
    for (const auto& e : FactoryPresets::builtInSet().entries)
    {
        if (!isMeasuredInThisBuild (e.relativePath))
            continue;
        const auto xml = juce::XmlDocument::parse (e.bytes.toString());
        ASSERT_NE (xml, nullptr);
        const auto figures = PresetSound::measure (*xml);
        const auto& limits = limitsFor (e.relativePath);
        std::printf ("%-40s distortion %5.1f %%  held note THD %5.1f %%  peak %5.1f dBFS  level %6.2f dBFS\n",
                     e.relativePath.toRawUTF8(), 100.0f * figures.distortion, figures.toneThdPercent,
                     juce::Decibels::gainToDecibels (figures.peak), figures.rmsDb);
        EXPECT_LE (figures.distortion, limits.maxDistortion) << e.relativePath;
        EXPECT_GE (figures.distortion, limits.minDistortion) << e.relativePath;
        EXPECT_LE (figures.peak, maxPeak) << e.relativePath;
        EXPECT_GE (figures.rmsDb, minLevelDb) << e.relativePath;
        EXPECT_GE (figures.toneThdPercent, limits.minHeldNoteThd) << e.relativePath;
        EXPECT_LE (figures.toneThdPercent, limits.maxHeldNoteThd) << e.relativePath;
        if (figures.rmsDb < quietest)
            std::tie (quietest, quietestName) = std::tie (figures.rmsDb, e.relativePath);
        if (figures.rmsDb > loudest)
            std::tie (loudest, loudestName) = std::tie (figures.rmsDb, e.relativePath);
    }
    EXPECT_LE (loudest - quietest, maxLevelSpreadDb) << loudestName << " against " << quietestName;
}
