// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/oversampling/OversamplingBase2.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// One host sample through the up/down filter pair at each factor (identity chain), the cost
// an amplifier chain pays on top of its members. Items are host samples; the real-time
// factor at 48 kHz is 1 / (48000 x seconds per item).
static void upDownPair (benchmark::State& state)
{
    const int k = (int) state.range (0);
    const bool stereo = state.range (1) != 0;
    OversamplingBase2 o;
    o.setHostSampleRate (48000.0f);
    o.setOversamplingFactor (k);
    o.updateOversampledRate();
    o.applyOversampling();
    const int factor = o.getAppliedFactor();

    double phase = 0.0, sum = 0.0;
    for (auto _ : state)
    {
        const double s = std::sin (phase);
        phase += 0.01;
        for (int i = 0; i < factor; ++i)
        {
            double l = i == 0 ? s * factor : 0.0, r = l;
            if (stereo)
            {
                o.upsampleStereo (&l, &r);
                o.downsampleStereo (&l, &r);
            }
            else
            {
                o.upsampleMono (&l);
                o.downsampleMono (&l);
            }
            if (i == 0)
                sum += l + r;
        }
    }
    benchmark::DoNotOptimize (sum);
    state.SetItemsProcessed (state.iterations());
}
// The same over spans of 256 oversampled samples, as the amplifier chains run them: the up
// filter over a stuffed span, then the down filter over it. Items are host samples.
static void upDownSpans (benchmark::State& state)
{
    const int k = (int) state.range (0);
    const bool stereo = state.range (1) != 0;
    constexpr int span = 256;
    OversamplingBase2 o;
    o.setHostSampleRate (48000.0f);
    o.setOversamplingFactor (k);
    o.updateOversampledRate();
    o.applyOversampling();
    o.startOversamplingBlock(); // the fused forms where the processor has them, as a block start
    const int factor = o.getAppliedFactor();

    std::vector<double> source ((size_t) span), l ((size_t) span), r ((size_t) span);
    for (int i = 0; i < span; i += factor)
        source[(size_t) i] = std::sin (0.01 * i / factor) * factor;
    double sum = 0.0;
    for (auto _ : state)
    {
        l = source;
        r = source;
        if (stereo)
        {
            o.upsampleStereo (l.data(), r.data(), span);
            o.downsampleStereo (l.data(), r.data(), span);
        }
        else
        {
            o.upsampleMono (l.data(), span);
            o.downsampleMono (l.data(), span);
        }
        sum += l[0] + r[(size_t) span - 1];
    }
    benchmark::DoNotOptimize (sum);
    state.SetItemsProcessed (state.iterations() * span / factor);
}

BENCHMARK (upDownPair)->ArgsProduct ({ { 1, 2, 3 }, { 0, 1 } })->ArgNames ({ "factorIndex", "stereo" });

BENCHMARK (upDownSpans)->ArgsProduct ({ { 1, 2, 3 }, { 0, 1 } })->ArgNames ({ "factorIndex", "stereo" });

BENCHMARK_MAIN();
