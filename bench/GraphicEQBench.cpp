// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/common/FusedArithmetic.h"
#include "dsp/filters/GraphicEQ.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// The graphic equaliser's spans at 8x 48 kHz, in the 16-sample spans the preamps give it:
// solved sample by sample (the plain arithmetic) against the stepped form, in groups of four
// (the fused arithmetic, where the CPU has it). Items are samples (sample pairs for stereo).

namespace
{
constexpr int span = 16;
constexpr int length = 4096;

GraphicEQ makeEQ()
{
    GraphicEQ eq;
    eq.setSampleRate (384000.0);
    const float levels[GraphicEQ::numBands] = { 0.7f, 0.4f, 0.55f, 0.3f, 0.65f };
    for (int band = 0; band < GraphicEQ::numBands; ++band)
        eq.setBandLevel (band, levels[band]);
    eq.update();
    return eq;
}

std::vector<double> signal()
{
    std::vector<double> x ((size_t) length);
    for (int i = 0; i < length; ++i)
        x[(size_t) i] = std::sin (0.013 * i) + 0.3 * std::sin (0.37 * i);
    return x;
}

struct Arithmetic
{
    explicit Arithmetic (bool fused) { fusedarithmetic::setAllowed (fused); }
    ~Arithmetic() { fusedarithmetic::setAllowed (true); }
};

/** Spans of the equaliser over the signal in each channel (one or two), in the arithmetic
    the benchmark's argument names. */
template <int Channels>
void runSpans (benchmark::State& state)
{
    const Arithmetic arithmetic (state.range (0) != 0);
    if (state.range (0) != 0 && !(fusedarithmetic::isOn() && LinearBlockStep::isAvailable()))
    {
        state.SkipWithError ("no stepped form on this machine");
        return;
    }
    auto eq = makeEQ();
    const auto source = signal();
    auto l = source, r = source;
    for (auto _ : state)
    {
        l = source;
        r = source;
        for (int at = 0; at < length; at += span)
            if (Channels == 1)
                eq.processSpanMono (l.data() + at, span);
            else
                eq.processSpanStereo (l.data() + at, r.data() + at, span);
        benchmark::DoNotOptimize (l.data());
        benchmark::DoNotOptimize (r.data());
    }
    state.SetItemsProcessed (state.iterations() * length);
}
} // namespace

static void graphicEQMono (benchmark::State& state)
{
    runSpans<1> (state);
}
BENCHMARK (graphicEQMono)->ArgName ("stepped")->Arg (0)->Arg (1);

static void graphicEQStereo (benchmark::State& state)
{
    runSpans<2> (state);
}
BENCHMARK (graphicEQStereo)->ArgName ("stepped")->Arg (0)->Arg (1);

BENCHMARK_MAIN();
