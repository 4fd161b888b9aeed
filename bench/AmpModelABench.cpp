// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/ModelChain.h"

#include <benchmark/benchmark.h>

#include <vector>

// Model A's preamp and power amp per host sample at 48 kHz, at each oversampling factor
// (argument: factor index 0..3 for x1..x8). Items are host samples (sample pairs in stereo).
// One core at 48 kHz is 20.8 us per sample; the real-time load is items/s against 48000.

namespace
{
constexpr float hostRate = 48000.0f;
constexpr int blockSize = 256;

chaintest::Settings driven()
{
    chaintest::Settings s;
    s.gain = 0.8f;
    s.eqOn = true;
    s.sag = 0.5f;
    return s;
}
} // namespace

static void modelAMono (benchmark::State& state)
{
    chaintest::Chain chain (hostRate, (int) state.range (0), driven());
    const auto source = chaintest::guitarLike (hostRate, 48000, 0.3);
    std::vector<float> block ((size_t) blockSize);
    size_t position = 0;
    for (auto _ : state)
    {
        std::copy (source.begin() + (long) position, source.begin() + (long) position + blockSize,
                   block.begin());
        chain.processMono (block.data(), blockSize);
        benchmark::DoNotOptimize (block.data());
        position = (position + blockSize) % (source.size() - blockSize);
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (modelAMono)->DenseRange (0, 3)->ArgName ("factorIndex");

static void modelAStereo (benchmark::State& state)
{
    chaintest::Chain chain (hostRate, (int) state.range (0), driven());
    const auto source = chaintest::guitarLike (hostRate, 48000, 0.3);
    std::vector<float> left ((size_t) blockSize), right ((size_t) blockSize);
    size_t position = 0;
    for (auto _ : state)
    {
        std::copy (source.begin() + (long) position, source.begin() + (long) position + blockSize,
                   left.begin());
        for (int i = 0; i < blockSize; ++i)
            right[(size_t) i] = -0.7f * left[(size_t) i];
        chain.processStereo (left.data(), right.data(), blockSize);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        position = (position + blockSize) % (source.size() - blockSize);
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (modelAStereo)->DenseRange (0, 3)->ArgName ("factorIndex");

// The warm-up after a commit or an oversampling switch: 0.35 s of silence through the whole
// chain, run on the processor's worker.
static void modelAWarmUp (benchmark::State& state)
{
    chaintest::Chain chain (hostRate, (int) state.range (0), driven(), false);
    for (auto _ : state)
        chain.warmUp();
    state.SetLabel ("one warm-up per iteration");
}
BENCHMARK (modelAWarmUp)->DenseRange (0, 3)->ArgName ("factorIndex")->Unit (benchmark::kMillisecond);
BENCHMARK_MAIN();
