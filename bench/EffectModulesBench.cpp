// SPDX-License-Identifier: GPL-3.0-or-later
// The three effect modules per block at 48 kHz, 512 samples: steady on (stereo and mono) and
// switching on and off all the time (half of the blocks inside a crossfade). The counter
// "realtime" is seconds of audio per second of processing.

#include "dsp/modules/NewAmpLimiter.h"
#include "dsp/modules/NoiseGate.h"
#include "dsp/modules/OutputFilter.h"
#include "tests/support/ModuleTestSupport.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
// At 48 kHz, 96000 samples are two seconds.
constexpr int signalLength = 96000; // two seconds, then it repeats
// In switching mode the on switch flips every eighth block.
constexpr int blocksBetweenSwitches = 8;

enum class Mode
{
    stereo,
    mono,
    switching
};

// Plucked notes: decaying partials every half second, a little noise, peaks above full scale
// so the limiter works.
std::vector<float> guitarLikeSignal (unsigned seed)
{
    std::mt19937 random (seed);
    std::normal_distribution<float> noise (0.0f, 0.002f);
    std::vector<float> x ((size_t) signalLength);
    for (int n = 0; n < signalLength; ++n)
    {
        // Time restarts every 24000 samples (half a second), and the fundamental steps through
        // 110, 220 and 330 Hz, one per note.
        const double t = (n % 24000) / sampleRate;
        const double f = 110.0 * (1 + (n / 24000) % 3);
        double v = 0.0;
        for (int k = 1; k <= 6; ++k)
            v += std::sin (2.0 * 3.141592653589793 * f * k * t) / k;
        // The six partials sum to at most 1 + 1/2 + ... + 1/6 ≈ 2.45, so the 1.6 factor allows
        // peaks near 3.9, and the envelope decays by e^-2 over each note.
        x[(size_t) n] = (float) (1.6 * v * std::exp (-4.0 * t)) + noise (random);
    }
    return x;
}

template <typename Module, Mode mode>
void run (benchmark::State& state, int onIndex, const moduletest::Settings& settings)
{
    juce::ScopedNoDenormals noDenormals; // as the processor runs its blocks
    Module module;
    auto withOn = settings;
    // Every mode starts with the module on.
    withOn.push_back ({ onIndex, 1.0f });
    moduletest::prepare (module, sampleRate, blockSize, withOn);
    const auto sourceLeft = guitarLikeSignal (1), sourceRight = guitarLikeSignal (2);
    std::vector<float> left ((size_t) blockSize), right ((size_t) blockSize);
    size_t position = 0;
    long long block = 0;
    bool on = true;

    for (auto _ : state)
    {
        std::copy_n (sourceLeft.begin() + (long) position, blockSize, left.begin());
        std::copy_n (sourceRight.begin() + (long) position, blockSize, right.begin());
        // The wrap at 95488 keeps every copy inside the source, because position stays below 95488
        // and a block adds 512, which is at most 96000. Since 95488 is not a multiple of 512,
        // later passes start mid-note.
        position = (position + blockSize) % (size_t) (signalLength - blockSize);

        // Short-circuiting means block counts only in switching mode; the switch flips at blocks
        // 8, 16, 24 and so on. parameterChanged is called after setParameter, so it sees the new
        // value.
        if (mode == Mode::switching && ++block % blocksBetweenSwitches == 0)
        {
            on = !on;
            module.setParameter (onIndex, on ? 1.0f : 0.0f);
            module.parameterChanged (onIndex);
        }
        if (mode == Mode::mono)
            module.processMono (left.data(), blockSize);
        else
            module.processStereo (left.data(), right.data(), blockSize);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        benchmark::ClobberMemory();
    }
    // Audio seconds divided by elapsed seconds: values above 1 are faster than real time.
    state.counters["realtime"] = benchmark::Counter ((double) state.iterations() * blockSize / sampleRate,
                                                     benchmark::Counter::kIsRate);
}

const moduletest::Settings gateSettings{ { gateParameters::dualMono, 1.0f },
                                         { gateParameters::threshold, 0.15f } };
const moduletest::Settings filterSettings{ { outputFilterParameters::highpass, 0.389f },
                                           { outputFilterParameters::lowpass, 0.8f } };

template <Mode mode>
void NoiseGateBlock (benchmark::State& state)
{
    run<NoiseGate, mode> (state, gateParameters::bypass, gateSettings);
}

template <Mode mode>
void OutputFilterBlock (benchmark::State& state)
{
    run<OutputFilter, mode> (state, outputFilterParameters::bypass, filterSettings);
}

template <Mode mode>
void NewAmpLimiterBlock (benchmark::State& state)
{
    // The limiter takes parameter 0 as its on switch and needs no other settings.
    run<NewAmpLimiter, mode> (state, 0, {});
}
} // namespace

BENCHMARK_TEMPLATE (NoiseGateBlock, Mode::stereo);
BENCHMARK_TEMPLATE (NoiseGateBlock, Mode::mono);
BENCHMARK_TEMPLATE (NoiseGateBlock, Mode::switching);
BENCHMARK_TEMPLATE (OutputFilterBlock, Mode::stereo);
BENCHMARK_TEMPLATE (OutputFilterBlock, Mode::mono);
BENCHMARK_TEMPLATE (OutputFilterBlock, Mode::switching);
BENCHMARK_TEMPLATE (NewAmpLimiterBlock, Mode::stereo);
BENCHMARK_TEMPLATE (NewAmpLimiterBlock, Mode::mono);
BENCHMARK_TEMPLATE (NewAmpLimiterBlock, Mode::switching);

BENCHMARK_MAIN();
