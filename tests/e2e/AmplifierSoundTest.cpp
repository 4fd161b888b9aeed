#include "tools/hosting/DemoGuitar.h"
#include "tools/hosting/OfflineRenderer.h"
#include "tools/hosting/PluginLoader.h"
#include "tools/measure/ToneAnalysis.h"

#include <gtest/gtest.h>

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
};
} // namespace

// The default program with each model and the cabinet off, a -12 dBFS tone whose
// harmonics do not fold onto harmonics: the energy between the harmonics stays below
// -30 dB without oversampling and below -65 dB at 8x.
TEST_P (HostedAliasing, EnergyBetweenTheHarmonicsOfADrivenTone)
{
    const int model = GetParam();
    const double f = 1234.5;
    const int settle = (int) (0.5 * rate);
    const int length = toneanalysis::wholePeriodLength (f, rate);
    const auto sine = toneanalysis::sine (f, -12.0, rate, settle + length);
    juce::AudioBuffer<float> input (1, (int) sine.size());
    input.copyFrom (0, 0, sine.data(), (int) sine.size());

    const std::pair<int, double> limits[] = { { 0, -30.0 }, { 3, -65.0 } };
    for (const auto& [factor, limit] : limits)
    {
        const auto out = render ({ { "ampType", 0.5f * (float) model },
                                   { "cabOnA", 0.0f },
                                   { "cabOnB", 0.0f },
                                   { "oversampling", (float) factor / 3.0f } },
                                 input);
        ASSERT_EQ ((int) out.size(), settle + length);
        const auto t = toneanalysis::analyseTone (out.data() + settle, length, f, rate);
        EXPECT_LT (t.inharmonicDb, limit) << "model " << model << " x" << (1 << factor);
        EXPECT_GT (t.thdPercent, 20.0) << "model " << model << ": a driven tone";
    }
}

INSTANTIATE_TEST_SUITE_P (Models, HostedAliasing, ::testing::Values (0, 1, 2));
