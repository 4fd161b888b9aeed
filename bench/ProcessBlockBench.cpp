// SPDX-License-Identifier: GPL-3.0-or-later
// The whole processBlock at 48 kHz with 512-sample stereo blocks, and the heap one
// processor instance takes (constructed and prepared).
#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<long long> heapBytes{ 0 };
std::atomic<bool> countingHeap{ false };
} // namespace

// Counts what is allocated while countingHeap is set; everything else passes through.
// (GCC cannot see that these replacements pair malloc with free on purpose.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new (std::size_t size)
{
    if (countingHeap.load (std::memory_order_relaxed))
        heapBytes.fetch_add ((long long) size, std::memory_order_relaxed);
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete (void* p) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void prepareStereo (DrivemodellerCellaroAudioProcessor& p)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    p.setBusesLayout (layout);
    p.setRateAndBufferSizeDetails (sampleRate, blockSize);
    p.prepareToPlay (sampleRate, blockSize);
}

// The default program on the stereo path; the argument is the oversampling choice.
void BM_ProcessBlockStereo48k (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    DrivemodellerCellaroAudioProcessor processor;
    processor.getHostParameter (HostIndex::inputChannel).setValueNotifyingHost (1.0f); // stereo path
    processor.getHostParameter (HostIndex::oversampling).setValueNotifyingHost ((float) state.range (0) / 3.0f);
    prepareStereo (processor);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::Random random (1);
    juce::MidiBuffer midi;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);
        state.ResumeTiming();
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    // Real-time factor: seconds of audio per second of processing.
    state.counters["realtime_factor"] =
        benchmark::Counter ((double) blockSize / sampleRate, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK (BM_ProcessBlockStereo48k)->DenseRange (0, 3)->ArgName ("oversampling")->Unit (benchmark::kMicrosecond);

void BM_HeapPerInstance (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    long long bytes = 0;
    for (auto _ : state)
    {
        heapBytes = 0;
        countingHeap = true;
        auto processor = std::make_unique<DrivemodellerCellaroAudioProcessor>();
        prepareStereo (*processor);
        countingHeap = false;
        bytes = heapBytes.load();
    }
    state.counters["heap_bytes"] = (double) bytes;
}
BENCHMARK (BM_HeapPerInstance)->Iterations (3)->Unit (benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
