// SPDX-License-Identifier: GPL-3.0-or-later
// How long a host waits: preparing a fresh instance (stereo, 48 kHz, 512-sample blocks) at
// each oversampling choice, and restoring a full twelve-program state into an instance
// already prepared at that choice.
#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Gives the processor a stereo-in, stereo-out layout at the shared rate and block size, then picks
// the oversampling choice through its host parameter's normalised value, factorIndex / 3, so
// indices 0 to 3 become 0, 0.333, 0.667 and 1.
void setUp (DrivemodellerCellaroAudioProcessor& p, int factorIndex)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    p.setBusesLayout (layout);
    p.setRateAndBufferSizeDetails (sampleRate, blockSize);
    p.getHostParameter (HostIndex::oversampling).setValueNotifyingHost ((float) factorIndex / 3.0f);
}

void BM_Prepare (benchmark::State& state)
{
    // Keeps JUCE's GUI and message subsystems initialised for the whole benchmark, around every
    // processor made in it.
    juce::ScopedJuceInitialiser_GUI juce;
    for (auto _ : state)
    {
        // Construction and setup are paused out so only prepareToPlay is timed; destroying the
        // instance below is paused out as well.
        state.PauseTiming();
        auto processor = std::make_unique<DrivemodellerCellaroAudioProcessor>();
        setUp (*processor, (int) state.range (0));
        state.ResumeTiming();
        processor->prepareToPlay (sampleRate, blockSize);
        state.PauseTiming();
        processor.reset();
        state.ResumeTiming();
    }
}
// One run per oversampling index, 0 to 3.
BENCHMARK (BM_Prepare)->DenseRange (0, 3)->ArgName ("oversampling")->Unit (benchmark::kMillisecond);

void BM_RestoreState (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    DrivemodellerCellaroAudioProcessor processor;
    setUp (processor, (int) state.range (0));
    processor.prepareToPlay (sampleRate, blockSize);
    // The state is captured once, after preparing, and the same block is restored on every
    // iteration into the same prepared instance.
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    for (auto _ : state)
        processor.setStateInformation (saved.getData(), (int) saved.getSize());
}
BENCHMARK (BM_RestoreState)->DenseRange (0, 3)->ArgName ("oversampling")->Unit (benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
