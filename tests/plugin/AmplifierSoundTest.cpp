// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ProcessorHarness.h"
#include "tools/hosting/DemoGuitar.h"
#include "tools/measure/NeutralKnobs.h"
#include "tools/measure/ToneAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

// The amplifier models' sound through the processor as a host drives it (cabinet off; gate,
// output filter and limiter are off by default): what the power section's bias, sag and
// master do, and each model's clean and driven channel.

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 512;

using Knobs = std::vector<std::pair<const char*, float>>;

/** Every amplifier knob at neutral, for one model. */
Knobs neutral (int model)
{
    Knobs k = { { "ampType", 0.5f * (float) model } };
    for (const auto& n : toneanalysis::neutralKnobs)
        k.emplace_back (n.id, n.value);
    return k;
}

Knobs with (Knobs k, const Knobs& more)
{
    k.insert (k.end(), more.begin(), more.end());
    return k;
}

/** The mono input through a freshly prepared processor with the given knobs; left output.
    The cabinet is off unless asked for. */
std::vector<float> render (const Knobs& knobs, const std::vector<float>& input, bool cabinet = false)
{
    ProcessorHarness h;
    if (!cabinet)
        h.switchCabinetOff();
    for (const auto& [name, value] : knobs)
    {
        const int index = hostIndexOfName (name);
        EXPECT_GE (index, 0) << name;
        h.set (index, value);
    }
    h.prepare (rate, block);

    std::vector<float> out (input.size());
    juce::AudioBuffer<float> b (2, block);
    for (size_t start = 0; start < input.size(); start += block)
    {
        const int n = (int) std::min<size_t> (block, input.size() - start);
        b.setSize (2, n, false, false, true);
        for (int ch = 0; ch < 2; ++ch)
            b.copyFrom (ch, 0, input.data() + start, n);
        h.process (b);
        std::copy (b.getReadPointer (0), b.getReadPointer (0) + n, out.begin() + (long) start);
    }
    return out;
}

/** A steady tone: 0.5 s to settle, then whole periods analysed. */
toneanalysis::ToneFigures tone (const Knobs& knobs, double f, double levelDb)
{
    const int settle = (int) (0.5 * rate);
    const int length = toneanalysis::wholePeriodLength (f, rate) * 10;
    const auto out = render (knobs, toneanalysis::sine (f, levelDb, rate, settle + length));
    return toneanalysis::analyseTone (out.data() + settle, length, f, rate);
}

const char* const modelNames[] = { "A", "B", "C" };
} // namespace

// Bias moves the output pair's operating point: over the middle of its range the level
// changes by a few dB only, and neither end mutes the amplifier.
TEST (AmplifierSound, BiasChangesTheLevelByAFewDecibelsAndNeverMutes)
{
    for (int model = 0; model < 3; ++model)
    {
        double level[5];
        for (int i = 0; i < 5; ++i)
            level[i] =
                tone (with (neutral (model), { { "ampBias", 0.25f * (float) i } }), 440.0, -20.0).rmsDb;
        EXPECT_LT (std::abs (level[3] - level[1]), 4.0) << modelNames[model];
        EXPECT_GT (level[0], level[2] - 8.0) << modelNames[model] << ": bias 0";
        EXPECT_GT (level[4], level[2] - 8.0) << modelNames[model] << ": bias 1";
    }
}

// A quiet note shows what the bias does to the output pair itself: cold, each tube cuts off
// for part of the cycle and the note crosses from one to the other through the foot of their
// curves (crossover distortion: odd harmonics, a few dB thinner); from there to hot the level
// stays within a few dB. Channel 1 at half gain, master full, 220 Hz at -30 dBFS.
TEST (AmplifierSound, ColdBiasGivesAQuietNoteCrossoverDistortion)
{
    const float biases[] = { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f };
    for (int model = 0; model < 3; ++model)
    {
        toneanalysis::ToneFigures t[5];
        for (int i = 0; i < 5; ++i)
            t[i] = tone (with (neutral (model), { { "ampMaster", 1.0f }, { "ampBias", biases[i] } }), 220.0,
                         -30.0);
        const auto& cold = t[0];
        const auto& middle = t[2];
        EXPECT_GT (cold.thdPercent, 3.0 * middle.thdPercent) << modelNames[model];
        const double added = cold.thdPercent * cold.thdPercent - middle.thdPercent * middle.thdPercent;
        const double oddAdded = cold.oddPercent * cold.oddPercent - middle.oddPercent * middle.oddPercent;
        EXPECT_GT (oddAdded, 0.5 * added) << modelNames[model];
        for (int i = 1; i < 5; ++i)
            EXPECT_NEAR (t[i].rmsDb, middle.rmsDb, 3.0) << modelNames[model] << ": bias " << biases[i];
        EXPECT_GT (cold.rmsDb, middle.rmsDb - 6.0) << modelNames[model];
    }
}

// Driven hard, the output pair's bias sets how it clips: cold, one tube cuts off early and
// the pair sounds thinner; hot, both run near the knee and compress. The distortion moves a
// lot, the level hardly. (Model B, whose master follows its last preamp tube.)
TEST (AmplifierSound, BiasChangesTheDistortionOfADrivenPowerSectionNotItsLevel)
{
    const auto driven = with (neutral (1), { { "ampChannel", 1.0f }, { "ampMaster", 1.0f } });
    double lowest = 1.0e9, highest = -1.0e9, least = 1.0e9, most = 0.0;
    for (float bias : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
    {
        const auto t = tone (with (driven, { { "ampBias", bias } }), 440.0, -6.0);
        lowest = std::min (lowest, t.rmsDb);
        highest = std::max (highest, t.rmsDb);
        least = std::min (least, t.thdPercent);
        most = std::max (most, t.thdPercent);
    }
    EXPECT_LT (highest - lowest, 3.0);
    EXPECT_GT (most, 1.3 * least);
}

// Model B's master follows its last preamp tube, so the preamp distorts the same at any
// master setting: what the master adds is the power section's. Up full, it clips: more
// distortion, and a loud input gains less from the master than a quiet one.
TEST (AmplifierSound, MasterDrivesThePowerTubesIntoClipping)
{
    const auto driven = with (neutral (1), { { "ampChannel", 1.0f } });
    const auto up = with (driven, { { "ampMaster", 1.0f } });
    const auto quietHalf = tone (driven, 440.0, -20.0), quietFull = tone (up, 440.0, -20.0);
    const auto loudHalf = tone (driven, 440.0, -6.0), loudFull = tone (up, 440.0, -6.0);
    EXPECT_GT (loudFull.thdPercent, loudHalf.thdPercent + 5.0);
    const double quietGain = quietFull.rmsDb - quietHalf.rmsDb, loudGain = loudFull.rmsDb - loudHalf.rmsDb;
    EXPECT_GT (quietGain - loudGain, 2.5) << quietGain << " " << loudGain;
}

// Sag shifts both output tubes hotter as the playing gets louder, following the playing
// about 20 ms behind. With the master up that compresses: the loud passages of the demo riff
// come down towards the quiet ones, and a steady note gains less from playing it harder.
// (The attack of each note passes before the supply sags, so the riff's single highest peak
// is not what sag lowers.) Channel 3 at its centre gain, master full, for every model.
TEST (AmplifierSound, SagCompressesTheDemoRiffWithTheMasterUp)
{
    const auto riff = makeDemoGuitar (rate, 4.0);
    const std::vector<float> input (riff.getReadPointer (0), riff.getReadPointer (0) + riff.getNumSamples());
    const auto spread = [] (const std::vector<float>& x)
    { return toneanalysis::dynamicSpreadDb (x.data(), (int) x.size(), rate); };
    for (int model = 0; model < 3; ++model)
    {
        const auto loud = with (neutral (model), { { "ampChannel", 1.0f }, { "ampMaster", 1.0f } });
        const auto sagged = with (loud, { { "ampSag", 1.0f } });
        const double spreadDry = spread (render (loud, input));
        const double spreadSagged = spread (render (sagged, input));
        EXPECT_LT (spreadSagged, spreadDry - 1.5)
            << modelNames[model] << ": " << spreadDry << " -> " << spreadSagged;

        const double riseDry = tone (loud, 440.0, -10.0).rmsDb - tone (loud, 440.0, -30.0).rmsDb;
        const double riseSagged = tone (sagged, 440.0, -10.0).rmsDb - tone (sagged, 440.0, -30.0).rmsDb;
        EXPECT_LT (riseSagged, riseDry - 0.7) << modelNames[model] << ": " << riseDry << " -> " << riseSagged;
        std::printf ("model %s: riff spread %.2f -> %.2f dB, tone rise -30..-10 dBFS %.2f -> %.2f dB\n",
                     modelNames[model], spreadDry, spreadSagged, riseDry, riseSagged);
    }
}

// Channel 1 at half gain stays clean and channel 3 at 0.8 is a driven channel, in every
// model, for a 220 Hz tone at -20 dBFS.
TEST (AmplifierSound, ChannelOneIsCleanAndChannelThreeDriven)
{
    for (int model = 0; model < 3; ++model)
    {
        const auto clean = tone (neutral (model), 220.0, -20.0);
        const auto driven =
            tone (with (neutral (model), { { "ampChannel", 1.0f }, { "ampGain", 0.8f } }), 220.0, -20.0);
        EXPECT_LT (clean.thdPercent, 2.0) << modelNames[model];
        EXPECT_GE (driven.thdPercent, 10.0) << modelNames[model];
    }
}

// At neutral knobs the three models play the demo riff through the cabinet at much the same
// loudness: their RMS levels lie within 6 dB of each other.
TEST (AmplifierSound, NeutralModelsPlayTheDemoRiffAtMuchTheSameLoudness)
{
    const auto riff = makeDemoGuitar (rate, 4.0);
    const std::vector<float> input (riff.getReadPointer (0), riff.getReadPointer (0) + riff.getNumSamples());
    double quietest = 1.0e9, loudest = -1.0e9;
    for (int model = 0; model < 3; ++model)
    {
        const auto out = render (neutral (model), input, true);
        const double rms = toneanalysis::loudness (out.data(), (int) out.size()).rmsDb;
        std::printf ("model %s: %.1f dBFS RMS\n", modelNames[model], rms);
        quietest = std::min (quietest, rms);
        loudest = std::max (loudest, rms);
    }
    EXPECT_LT (loudest - quietest, 6.0);
}
