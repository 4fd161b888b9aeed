// SPDX-License-Identifier: GPL-3.0-or-later
// The warm-up of each amplifier module after a commit: 0.35 s of silence through its whole
// oversampled chain, at 48 kHz, per model and oversampling factor. It runs off the audio
// thread (on the processor's worker), but bounds how soon a new model or factor
// can be heard.
#include "amps/MBMVC1Amp.h"
#include "amps/MBMVC2Amp.h"
#include "amps/MBMVC3Amp.h"

#include <benchmark/benchmark.h>

namespace
{
template <typename Amp>
void warmUp (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Amp amp;
    amp.setSampleRate (48000.0f);
    amp.setMaxBlockSize (512, true);
    amp.setParameter (ampParameters::oversampling, (float) state.range (0) / 3.0f);
    for (auto _ : state)
    {
        amp.reset();
        amp.commitParameters(); // applies the factor and warms up
    }
    state.SetLabel ("commit with warm-up, stereo chain");
}
} // namespace

BENCHMARK_TEMPLATE (warmUp, MBMVC1Amp)
    ->DenseRange (0, 3)
    ->ArgName ("factorIndex")
    ->Unit (benchmark::kMillisecond);
BENCHMARK_TEMPLATE (warmUp, MBMVC2Amp)
    ->DenseRange (0, 3)
    ->ArgName ("factorIndex")
    ->Unit (benchmark::kMillisecond);
BENCHMARK_TEMPLATE (warmUp, MBMVC3Amp)
    ->DenseRange (0, 3)
    ->ArgName ("factorIndex")
    ->Unit (benchmark::kMillisecond);
BENCHMARK_MAIN();
