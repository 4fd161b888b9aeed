// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/hosting/DemoGuitar.h"
#include "tools/hosting/OfflineRenderer.h"
#include "tools/hosting/PluginLoader.h"
#include "tools/measure/ToneAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

// The amplifier's loudness and aliasing through the built VST3, as a DAW hosts it.

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 512;

/** Renders a mono input through a fresh instance with the given parameters (left output). */
std::vector<float> render (const std::vector<std::pair<const char*, float>>& parameters,
                           const juce::AudioBuffer<float>& input)
{
    PluginLoader loader;
    juce::String error;
    auto plugin = loader.load ("VST3", CELLARO_VST3_BUNDLE, {}, rate, block, error);
    EXPECT_NE (plugin, nullptr) << error;
    if (plugin == nullptr)
        return {};
    for (const auto& [name, value] : parameters)
    {
        auto* p = findHostedParameter (*plugin, name);
        EXPECT_NE (p, nullptr) << name;
        if (p != nullptr)
            p->setValueNotifyingHost (value);
    }
    EXPECT_TRUE (preparePlugin (*plugin, 1, rate, block, error)) << error;
    RenderSettings settings;
    settings.blockSize = block;
    const auto out = renderOffline (*plugin, input, rate, settings).output;
    return { out.getReadPointer (0), out.getReadPointer (0) + out.getNumSamples() };
}
} // namespace

// The default program at the default output level plays the demo riff at a sensible level:
// its peaks between -9 and -3 dBFS.
TEST (HostedAmplifierSound, DefaultProgramPlaysTheDemoRiffNearFullScale)
{
    const auto out = render ({}, makeDemoGuitar (rate));
    ASSERT_FALSE (out.empty());
    const auto l = toneanalysis::loudness (out.data(), (int) out.size());
    EXPECT_GT (l.peakDb, -9.0);
    EXPECT_LT (l.peakDb, -3.0);
}

namespace
{
class HostedAliasing : public ::testing::TestWithParam<int>
{
protected:
    /** A -12 dBFS tone whose harmonics do not fold onto harmonics through the default program
        with this model, the cabinet off, at an oversampling factor index; more sets on top. */
    static toneanalysis::ToneFigures drivenTone (double f, int factor,
                                                 std::vector<std::pair<const char*, float>> more = {})
    {
        const int settle = (int) (0.5 * rate);
        int length = toneanalysis::wholePeriodLength (f, rate);
        length *= std::max (1, 24000 / length);
        const auto sine = toneanalysis::sine (f, -12.0, rate, settle + length);
        juce::AudioBuffer<float> input (1, (int) sine.size());
        input.copyFrom (0, 0, sine.data(), (int) sine.size());
        std::vector<std::pair<const char*, float>> parameters = { { "ampType", 0.5f * (float) GetParam() },
                                                                  { "cabOnA", 0.0f },
                                                                  { "cabOnB", 0.0f },
                                                                  { "oversampling", (float) factor / 3.0f } };
        parameters.insert (parameters.end(), more.begin(), more.end());
        const auto out = render (parameters, input);
        EXPECT_EQ ((int) out.size(), settle + length);
        if ((int) out.size() != settle + length)
            return {};
        return toneanalysis::analyseTone (out.data() + settle, length, f, rate);
    }
};
} // namespace

// The default program with each model and the cabinet off, a -12 dBFS tone whose
// harmonics do not fold onto harmonics: the energy between the harmonics stays below
// -30 dB without oversampling and below -65 dB at 8x.
TEST_P (HostedAliasing, EnergyBetweenTheHarmonicsOfADrivenTone)
{
    const std::pair<int, double> limits[] = { { 0, -30.0 }, { 3, -65.0 } };
    for (const auto& [factor, limit] : limits)
    {
        const auto t = drivenTone (1234.5, factor);
        EXPECT_LT (t.inharmonicDb, limit) << "model " << GetParam() << " x" << (1 << factor);
        EXPECT_GT (t.thdPercent, 20.0) << "model " << GetParam() << ": a driven tone";
    }
}

// At full gain, where the preamps clip hardest, 8x leaves no more energy between the
// harmonics than 4x, for a low and a high tone.
TEST_P (HostedAliasing, EightTimesIsNoWorseThanFourTimesAtFullGain)
{
    for (double f : { 1234.5, 3700.0 })
    {
        const double four = drivenTone (f, 2, { { "ampGain", 1.0f } }).inharmonicDb;
        const double eight = drivenTone (f, 3, { { "ampGain", 1.0f } }).inharmonicDb;
        EXPECT_LE (eight, four) << "model " << GetParam() << " at " << f << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P (Models, HostedAliasing, ::testing::Values (0, 1, 2));
