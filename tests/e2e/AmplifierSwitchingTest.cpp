// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/hosting/OfflineRenderer.h"
#include "tools/hosting/PluginLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Amplifier changes while audio runs, through the built VST3 as a host drives it.

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 256;

juce::AudioBuffer<float> sine (double seconds, float level, double hz = 220.0)
{
    const int n = (int) (seconds * rate);
    juce::AudioBuffer<float> b (1, n);
    for (int i = 0; i < n; ++i)
        b.setSample (0, i, level * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / rate));
    return b;
}

std::unique_ptr<juce::AudioPluginInstance> loadPrepared()
{
    PluginLoader loader;
    juce::String error;
    auto plugin = loader.load ("VST3", CELLARO_VST3_BUNDLE, {}, rate, block, error);
    EXPECT_NE (plugin, nullptr) << error;
    if (plugin != nullptr)
    {
        findHostedParameter (*plugin, "ampType")->setValueNotifyingHost (0.0f); // model A
        findHostedParameter (*plugin, "cabOnA")->setValueNotifyingHost (0.0f);
        findHostedParameter (*plugin, "cabOnB")->setValueNotifyingHost (0.0f);
        EXPECT_TRUE (preparePlugin (*plugin, 1, rate, block, error)) << error;
    }
    return plugin;
}
} // namespace

// The same switches in real time, with the worker finishing between blocks, are
// tests/plugin/LiveSwitchingTest.cpp: there the test can wait for the worker's completion.

namespace
{
/** An offline render (the host's non-real-time mode) with values set before given
    blocks; nothing pumps the message loop. */
juce::AudioBuffer<float> renderOfflineWith (std::vector<std::pair<int, float>> oversamplingAt)
{
    auto plugin = loadPrepared();
    if (plugin == nullptr)
        return {};
    plugin->setNonRealtime (true);
    auto* oversampling = findHostedParameter (*plugin, "oversampling");
    RenderSettings settings;
    settings.blockSize = block;
    settings.beforeBlock = [&] (int position)
    {
        for (const auto& [at, value] : oversamplingAt)
            if (position == at * block)
                oversampling->setValueNotifyingHost (value);
    };
    return renderOffline (*plugin, sine (1.5, 0.1f), rate, settings).output;
}

bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumSamples() != b.getNumSamples() || a.getNumChannels() != b.getNumChannels())
        return false;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample (ch, i) != b.getSample (ch, i))
                return false;
    return true;
}
} // namespace

// Hosts resend values on load and with automation, not always the exact same number (the
// VST3 wrapper drops an exact repeat): a value that selects the factor in use, or the one
// already pending, changes nothing, and the render is the same to the bit.
TEST (HostedAmplifier, ResendingTheOversamplingInUseOrPendingChangesNothing)
{
    const auto plain = renderOfflineWith ({});
    ASSERT_GT (plain.getNumSamples(), 0);
    EXPECT_TRUE (identical (plain, renderOfflineWith ({ { 40, 0.1f }, { 80, 0.0f } }))); // "OFF"

    const auto once = renderOfflineWith ({ { 40, 1.0f } });
    EXPECT_FALSE (identical (plain, once));
    EXPECT_TRUE (identical (once, renderOfflineWith ({ { 40, 1.0f }, { 50, 0.95f } }))); // pending
    EXPECT_TRUE (identical (once, renderOfflineWith ({ { 40, 1.0f }, { 180, 0.9f } }))); // in use
}

// An offline bounce never services the message thread: the switch completes all the same,
// in the same place every time.
TEST (HostedAmplifier, OfflineOversamplingSwitchCompletesWithoutAMessageThread)
{
    const int switchAt = 94;
    const auto out = renderOfflineWith ({ { switchAt, 1.0f } });
    ASSERT_GT (out.getNumSamples(), 0);
    const float before = out.getMagnitude (0, (int) (0.3 * rate), (int) (0.2 * rate));
    const float after = out.getMagnitude (0, out.getNumSamples() - (int) (0.3 * rate), (int) (0.3 * rate));
    ASSERT_GT (before, 0.0f);
    EXPECT_GT (after, 0.5f * before);
    // Silent only from the end of the quarter-second fade out to the end of its block.
    const int fadeEnd = switchAt * block + (int) (0.25 * rate);
    EXPECT_GT (out.getMagnitude (0, fadeEnd + block, block), 0.0f);
    EXPECT_TRUE (identical (out, renderOfflineWith ({ { switchAt, 1.0f } })));
}

namespace
{
/** Amplitude of frequency hz in channel 0 over [start, start + length). */
double amplitudeAt (const juce::AudioBuffer<float>& b, double hz, int start, int length)
{
    double re = 0.0, im = 0.0;
    for (int i = 0; i < length; ++i)
    {
        const double phase = 2.0 * juce::MathConstants<double>::pi * hz * (start + i) / rate;
        re += b.getSample (0, start + i) * std::cos (phase);
        im += b.getSample (0, start + i) * std::sin (phase);
    }
    return 2.0 * std::sqrt (re * re + im * im) / length;
}
} // namespace

// The default program (model C, channel 3, cabinet on) turns a mid-register note at the demo
// guitar's DI level (-10.5 dBFS peaks) into a driven, cabinet-voiced amplifier sound: strong
// harmonics, little left above the speaker's range. (Its tone stack has the bass at 0, so
// low notes break up less.)
TEST (HostedAmplifier, DefaultProgramSoundsLikeADrivenAmplifierWithCabinet)
{
    PluginLoader loader;
    juce::String error;
    auto plugin = loader.load ("VST3", CELLARO_VST3_BUNDLE, {}, rate, block, error);
    ASSERT_NE (plugin, nullptr) << error;
    ASSERT_TRUE (preparePlugin (*plugin, 1, rate, block, error)) << error;
    RenderSettings settings;
    settings.blockSize = block;
    const double hz = 375.0; // a whole number of periods in the window below
    const auto out = renderOffline (*plugin, sine (1.0, 0.3f, hz), rate, settings).output;

    const int start = (int) (0.5 * rate), length = 24000;
    const double fundamental = amplitudeAt (out, hz, start, length);
    double harmonics = 0.0;
    for (int k = 2; k <= 10; ++k)
        harmonics += std::pow (amplitudeAt (out, hz * k, start, length), 2.0);
    ASSERT_GT (fundamental, 1.0e-4);
    EXPECT_GT (std::sqrt (harmonics) / fundamental, 0.1); // driven: above 10 % distortion

    // The speaker's roll-off: far less at the 30th harmonic (11.25 kHz) than in the mids.
    EXPECT_LT (amplitudeAt (out, hz * 30, start, length), 0.1 * amplitudeAt (out, hz * 4, start, length));
}
