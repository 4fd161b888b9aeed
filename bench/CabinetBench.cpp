// SPDX-License-Identifier: GPL-3.0-or-later
// The cabinet with both sides on: stereo blocks of 256 samples at 48 and 96 kHz (the counter
// "rtf" is seconds of processing per second of audio: 0.02 is 2 % of one core), mono at 48
// kHz, and the time of one rebuild of both impulses (blend, mix, resample, partition
// transforms) at rates that filter and resample down, copy, and resample up.
#include "dsp/cabinet/NewAmpCabinet.h"
#include "tests/dsp/convolution/RandomSignal.h"
#include "tests/support/ModuleTestSupport.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace
{
constexpr int blockSize = 256;
constexpr int signalBlocks = 64;

using C = NewAmpCabinet;

// Two different cabinets and microphones, off-axis and a little away, panned apart.
const moduletest::Settings bothSides = {
    { cabinetParameters::cabTypeA, 0.5f },    { cabinetParameters::micTypeA, 0.25f },
    { cabinetParameters::micAxisA, 0.3f },    { cabinetParameters::micDistanceA, 0.4f },
    { cabinetParameters::micPanningA, 0.2f }, { cabinetParameters::cabTypeB, 1.0f },
    { cabinetParameters::micTypeB, 0.625f },  { cabinetParameters::micAngledOnB, 1.0f },
    { cabinetParameters::micAxisB, 0.7f },    { cabinetParameters::micPanningB, 0.8f },
};

void Process (benchmark::State& state, bool stereo)
{
    juce::ScopedNoDenormals noDenormals; // as the processor runs its blocks
    const double rate = (double) state.range (0);
    NewAmpCabinet cabinet;
    auto settings = bothSides;
    settings.push_back ({ cabinetParameters::stereoOn, stereo ? 1.0f : 0.0f });
    moduletest::prepare (cabinet, rate, blockSize, settings);

    const auto sourceLeft = randomSignal ((size_t) (signalBlocks * blockSize), 1u);
    const auto sourceRight = randomSignal ((size_t) (signalBlocks * blockSize), 2u);
    std::vector<float> left ((size_t) blockSize), right ((size_t) blockSize);
    int block = 0;
    for (auto _ : state)
    {
        const auto offset = (long) (block * blockSize);
        std::copy_n (sourceLeft.begin() + offset, blockSize, left.begin());
        std::copy_n (sourceRight.begin() + offset, blockSize, right.begin());
        block = (block + 1) % signalBlocks;
        if (stereo)
            cabinet.processStereo (left.data(), right.data(), blockSize);
        else
            cabinet.processMono (left.data(), blockSize);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        benchmark::ClobberMemory();
    }
    const double audioSeconds = (double) state.iterations() * blockSize / rate;
    state.counters["rtf"] =
        benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void CabinetStereo (benchmark::State& state)
{
    Process (state, true);
}

void CabinetMono (benchmark::State& state)
{
    Process (state, false);
}

// A synchronisation rebuilds on the calling thread, so this times one whole rebuild.
void CabinetRebuild (benchmark::State& state)
{
    const double rate = (double) state.range (0);
    NewAmpCabinet cabinet;
    auto settings = bothSides;
    settings.push_back ({ cabinetParameters::stereoOn, 1.0f });
    moduletest::prepare (cabinet, rate, blockSize, settings);
    float axis = 0.0f;
    for (auto _ : state)
    {
        axis = axis < 0.9f ? axis + 0.1f : 0.0f;
        cabinet.setParameter (cabinetParameters::micAxisA, axis);
        cabinet.commitParameters();
    }
    state.SetLabel ("one rebuild, stereo, both sides");
}
} // namespace

BENCHMARK (CabinetStereo)->Arg (48000)->Arg (96000)->Unit (benchmark::kMicrosecond);
BENCHMARK (CabinetMono)->Arg (48000)->Unit (benchmark::kMicrosecond);
BENCHMARK (CabinetRebuild)
    ->Arg (44100)
    ->Arg (48000)
    ->Arg (96000)
    ->Arg (192000)
    ->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
