// SPDX-License-Identifier: GPL-3.0-or-later
#include "amps/common/tubes/TableConnection.h"
#include "amps/common/tubes/TransformerSS.h"
#include "amps/common/tubes/Tube1TableReader.h"
#include "amps/common/tubes/Tube2TableReaderPCA.h"
#include "amps/common/tubes/TubePP1SagBias.h"
#include "resources/TubeTables.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

// Per-sample cost of the tube readers and the transformer on a guitar-like swing across
// the tables. Items are samples (sample pairs for stereo).

namespace
{
void attach (Tube2TableReaderPCA& reader, float rate)
{
    const auto& set = tubetables::TubeTables::get().preamp (0);
    connectTable (reader, set);
    reader.setSampleRate (rate);
    reader.update();
}
} // namespace

static void pcaReaderMono (benchmark::State& state)
{
    Tube2TableReaderPCA reader;
    attach (reader, state.range (0) != 0 ? 50000.0f : 48000.0f); // listed or interpolated rate
    double phase = 0.0, sum = 0.0;
    for (auto _ : state)
    {
        double x = 20.0 * std::sin (phase);
        phase += 0.013;
        reader.processMono (&x);
        sum += x;
    }
    benchmark::DoNotOptimize (sum);
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (pcaReaderMono)->Arg (0)->Arg (1)->ArgName ("unlistedRate");

static void pcaReaderStereo (benchmark::State& state)
{
    Tube2TableReaderPCA reader;
    attach (reader, 48000.0f);
    double phase = 0.0, sum = 0.0;
    for (auto _ : state)
    {
        double l = 20.0 * std::sin (phase), r = -l;
        phase += 0.013;
        reader.processStereo (&l, &r);
        sum += l + r;
    }
    benchmark::DoNotOptimize (sum);
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (pcaReaderStereo);

static void curveReaderMono (benchmark::State& state)
{
    const auto& curve = tubetables::TubeTables::get().powerTube();
    Tube1TableReader reader;
    reader.setTableRange (curve.min, curve.max, curve.count);
    reader.setTable (curve.values);
    double phase = 0.0, sum = 0.0;
    for (auto _ : state)
    {
        double x = 100.0 * std::sin (phase);
        phase += 0.013;
        reader.processMono (&x);
        sum += x;
    }
    benchmark::DoNotOptimize (sum);
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (curveReaderMono);

static void transformerMono (benchmark::State& state)
{
    TransformerSS t;
    t.setSampleRate (48000.0f);
    t.update();
    double phase = 0.0, sum = 0.0;
    for (auto _ : state)
    {
        double x = 200.0 * std::sin (phase);
        phase += 0.013;
        t.processMono (&x);
        sum += x;
    }
    benchmark::DoNotOptimize (sum);
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (transformerMono);

// The push-pull pair with its sag envelope over the 16-sample spans a power amp gives it at
// 8x 48 kHz, on a loud swing. Items are samples.
static void pushPullSagSpansMono (benchmark::State& state)
{
    constexpr int n = 4096, span = 16;
    TubePP1SagBias pair;
    connectTable (pair, tubetables::TubeTables::get().powerTube());
    pair.setSampleRate (48000.0f);
    pair.setOversamplingFactor (3);
    pair.update();
    pair.setSag (0.3f);
    std::vector<double> input ((size_t) n), work;
    for (int i = 0; i < n; ++i)
        input[(size_t) i] = 40.0 * std::sin (0.004 * i) * std::sin (0.0003 * i);
    for (auto _ : state)
    {
        work = input;
        for (int at = 0; at < n; at += span)
            pair.processSpanMono (work.data() + at, span);
        benchmark::DoNotOptimize (work.data());
    }
    state.SetItemsProcessed (state.iterations() * n);
}
BENCHMARK (pushPullSagSpansMono);

// Six tubes stepped together over 256-sample spans, as the preamps' tube lines run them: a
// loud guitar-like swing over most of the input axis or a quiet one over a few cells, to tell
// the cost of the table reads from that of the arithmetic. Items are tube steps.
static void pcaSpansMono (benchmark::State& state)
{
    constexpr int tubes = Tube2TableReaderPCA::maxSpansTogether, n = 256;
    const double swing = state.range (0) != 0 ? 200.0 : 2.0;
    // 0 runs the AVX2 build where the processor would take the AVX-512VL one: which is faster
    // depends on the processor.
    Tube2TableReaderPCA::allowWideRegisters (state.range (1) != 0);
    Tube2TableReaderPCA readers[tubes];
    Tube2TableReaderPCA* t[tubes];
    std::vector<double> input[tubes], work[tubes];
    double* x[tubes];
    for (int k = 0; k < tubes; ++k)
    {
        const auto& set = tubetables::TubeTables::get().preamp (k % 3);
        connectTable (readers[k], set);
        readers[k].setSampleRate (48000.0f);
        readers[k].update();
        readers[k].startBlock();
        t[k] = &readers[k];
        input[k].resize (n);
        for (int i = 0; i < n; ++i)
            input[k][(size_t) i] = swing * std::sin (0.05 * (k + 1) * i) * std::sin (0.007 * i + k);
        work[k] = input[k];
        x[k] = work[k].data();
    }
    for (auto _ : state)
    {
        for (int k = 0; k < tubes; ++k)
            std::copy (input[k].begin(), input[k].end(), work[k].begin());
        Tube2TableReaderPCA::processSpansMono (t, x, tubes, n);
        benchmark::ClobberMemory();
    }
    Tube2TableReaderPCA::allowWideRegisters (true);
    state.SetItemsProcessed (state.iterations() * tubes * n);
}
BENCHMARK (pcaSpansMono)->ArgsProduct ({ { 0, 1 }, { 1, 0 } })->ArgNames ({ "loud", "avx512" });

BENCHMARK_MAIN();
