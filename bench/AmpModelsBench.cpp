// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/ModelChain.h"

#include <benchmark/benchmark.h>

#include <vector>

// Models B and C (preamp and power amp) per host sample at 48 kHz, at each oversampling
// factor (argument: factor index 0..3 for x1..x8). Items are host samples (sample pairs in
// stereo); one core at 48 kHz is real time at 48000 items/s.

namespace
{
constexpr float hostRate = 48000.0f;
constexpr int blockSize = 256;

chaintest::Settings driven()
{
    chaintest::Settings s;
    s.channel = 2;
    s.gain = 0.8f;
    s.eqOn = true;
    s.sag = 0.5f;
    return s;
}

template <class Model>
void mono (benchmark::State& state)
{
    chaintest::ModelChain<Model> chain (hostRate, (int) state.range (0), driven());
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

template <class Model>
void stereo (benchmark::State& state)
{
    chaintest::ModelChain<Model> chain (hostRate, (int) state.range (0), driven());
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

// The fast paths against the plain reference arithmetic (second argument 1), stereo; run
// with --benchmark_enable_random_interleaving=true --benchmark_repetitions=5 for ratios.
template <class Model>
void stereoPath (benchmark::State& state)
{
    referencearithmetic::set (state.range (1) != 0);
    stereo<Model> (state);
    referencearithmetic::set (false);
}
} // namespace

BENCHMARK (stereoPath<MBMVC1Model>)
    ->Name ("modelAStereoPath")
    ->ArgsProduct ({ { 0, 3 }, { 0, 1 } })
    ->ArgNames ({ "factorIndex", "reference" });
BENCHMARK (stereoPath<MBMVC3Model>)
    ->Name ("modelCStereoPath")
    ->ArgsProduct ({ { 0, 3 }, { 0, 1 } })
    ->ArgNames ({ "factorIndex", "reference" });
// Model A runs in the default program.
BENCHMARK (mono<MBMVC1Model>)->Name ("modelAMono")->DenseRange (0, 3)->ArgName ("factorIndex");
BENCHMARK (stereo<MBMVC1Model>)->Name ("modelAStereo")->DenseRange (0, 3)->ArgName ("factorIndex");
BENCHMARK (mono<MBMVC2Model>)->Name ("modelBMono")->DenseRange (0, 3)->ArgName ("factorIndex");
BENCHMARK (stereo<MBMVC2Model>)->Name ("modelBStereo")->DenseRange (0, 3)->ArgName ("factorIndex");
BENCHMARK (mono<MBMVC3Model>)->Name ("modelCMono")->DenseRange (0, 3)->ArgName ("factorIndex");
BENCHMARK (stereo<MBMVC3Model>)->Name ("modelCStereo")->DenseRange (0, 3)->ArgName ("factorIndex");
BENCHMARK_MAIN();
