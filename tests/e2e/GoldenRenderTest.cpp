// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/common/CpuFeatures.h"
#include "tests/e2e/RenderHash.h"
#include "tests/support/GoldenSession.h"
#include "tools/hosting/DemoGuitar.h"
#include "tools/hosting/OfflineRenderer.h"
#include "tools/hosting/PluginLoader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>

// The built VST3 must render known material to exactly the bits it rendered before: the demo
// riff with the default program, and a session restored from a host state with non-default
// settings in every module, at 44.1, 48 and 96 kHz. Any difference fails, however small:
// this guards refactoring that must not change the sound.
//
// Which code paths run depends on the processor (cpufeatures: FMA chooses the fused forms of
// the recursive filters, AVX2 the wide forms, AVX-512VL their build with 32 registers), and the
// paths may differ in the last bits. So the hashes are stored per processor key
// ("demo-44100/fma+avx2+avx512vl"), and a machine checks those of its own key. Where none are
// stored for it, this test says so and skips: the tolerance test (GoldenReference) is the gate
// on every machine, this one the cheap exact check where its hashes are known.
//
// A change that alters the sound on purpose regenerates the expected hashes with one command
// (after building the VST3), then commits tests/e2e/golden/RenderHashes.txt with the change:
//
//   CELLARO_WRITE_GOLDEN=1 build/tests/e2e/cellaro_e2e_tests --gtest_filter='*GoldenRender*'
//
// Run again with CELLARO_CPU_FEATURES set to each narrower key this processor allows ("fma+avx2",
// "fma", "avx2", "none") to write theirs too; keys that no machine at hand reaches keep their
// old hashes until one does (or drop them when the sound changes on purpose).

namespace
{
constexpr int blockSize = 512;
constexpr double seconds = 2.0;

juce::File goldenFile()
{
    return juce::File (CELLARO_GOLDEN_FILE);
}

std::map<juce::String, juce::String> readGolden()
{
    std::map<juce::String, juce::String> hashes;
    juce::StringArray lines;
    goldenFile().readLines (lines);
    for (const auto& line : lines)
    {
        const auto trimmed = line.trim();
        if (trimmed.isEmpty() || trimmed.startsWith ("#"))
            continue;
        hashes[trimmed.upToFirstOccurrenceOf (" ", false, false)] =
            trimmed.fromFirstOccurrenceOf (" ", false, false).trim();
    }
    return hashes;
}

void writeGolden (const juce::String& name, const juce::String& hash)
{
    auto hashes = readGolden();
    hashes[name] = hash;
    juce::String text =
        "# Hashes of the golden renders (tests/e2e/GoldenRenderTest.cpp): material-rate/processor hash.\n";
    for (const auto& [key, value] : hashes)
        text << key << " " << value << "\n";
    goldenFile().replaceWithText (text);
}

std::unique_ptr<juce::AudioPluginInstance> load (double rate)
{
    PluginLoader loader;
    juce::String error;
    auto plugin = loader.load ("VST3", CELLARO_VST3_BUNDLE, {}, rate, blockSize, error);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}

void set (juce::AudioProcessor& plugin, const char* name, float value)
{
    auto* parameter = findHostedParameter (plugin, name);
    ASSERT_NE (parameter, nullptr) << name;
    parameter->setValueNotifyingHost (value);
}

/** A host state with every module away from its defaults, saved from program 5, channel B. */
juce::MemoryBlock sessionState (double rate)
{
    juce::MemoryBlock state;
    auto plugin = load (rate);
    if (plugin == nullptr)
        return state;
    plugin->setCurrentProgram (5);
    for (const auto& [name, value] : goldensession::settings)
        set (*plugin, name, value);
    plugin->getStateInformation (state);
    return state;
}

/** Two channels of the riff, the right one quieter and a little later: "Stereo" input. */
juce::AudioBuffer<float> stereoRiff (double rate)
{
    const auto mono = makeDemoGuitar (rate, seconds);
    juce::AudioBuffer<float> stereo (2, mono.getNumSamples());
    stereo.copyFrom (0, 0, mono, 0, 0, mono.getNumSamples());
    stereo.clear (1, 0, stereo.getNumSamples());
    const int delay = (int) (0.003 * rate);
    stereo.addFrom (1, delay, mono, 0, 0, mono.getNumSamples() - delay, 0.7f);
    return stereo;
}

struct GoldenCase
{
    const char* material;
    double rate;
};

class GoldenRender : public ::testing::TestWithParam<GoldenCase>
{
};
} // namespace

TEST_P (GoldenRender, RendersTheSameBitsAsBefore)
{
    const auto c = GetParam();
    const bool session = juce::String (c.material) == "session";
    const auto processor = juce::String (cpufeatures::key());
    const auto name = juce::String (c.material) + "-" + juce::String ((int) c.rate) + "/" + processor;

    auto plugin = load (c.rate);
    ASSERT_NE (plugin, nullptr);
    if (session)
    {
        const auto state = sessionState (c.rate);
        ASSERT_GT (state.getSize(), 0u);
        plugin->setStateInformation (state.getData(), (int) state.getSize());
    }

    const auto input = session ? stereoRiff (c.rate) : makeDemoGuitar (c.rate, seconds);
    juce::String error;
    ASSERT_TRUE (preparePlugin (*plugin, input.getNumChannels(), c.rate, blockSize, error)) << error;
    RenderSettings settings;
    settings.blockSize = blockSize;
    const auto output = renderOffline (*plugin, input, c.rate, settings).output;
    ASSERT_GT (output.getMagnitude (0, output.getNumSamples()), 0.01f);

    const auto hash = juce::String::toHexString ((juce::int64) renderHash (output));
    if (juce::SystemStats::getEnvironmentVariable ("CELLARO_WRITE_GOLDEN", {}).isNotEmpty())
    {
        writeGolden (name, hash);
        return;
    }
    const auto golden = readGolden();
    const auto expected = golden.find (name);
    if (expected == golden.end())
        GTEST_SKIP() << "no golden hash for processor " << processor << " (" << name << " " << hash << ") in "
                     << CELLARO_GOLDEN_FILE << ": the tolerance test (GoldenReference) decides";
    EXPECT_EQ (hash, expected->second) << name << " renders differently";
}

INSTANTIATE_TEST_SUITE_P (Material, GoldenRender,
                          ::testing::Values (GoldenCase{ "demo", 44100.0 }, GoldenCase{ "demo", 48000.0 },
                                             GoldenCase{ "demo", 96000.0 }, GoldenCase{ "session", 44100.0 },
                                             GoldenCase{ "session", 48000.0 },
                                             GoldenCase{ "session", 96000.0 }),
                          [] (const ::testing::TestParamInfo<GoldenCase>& param) {
                              return std::string (param.param.material) + "_"
                                     + std::to_string ((int) param.param.rate);
                          });
