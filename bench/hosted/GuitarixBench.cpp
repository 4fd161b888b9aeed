// SPDX-License-Identifier: GPL-3.0-or-later
// The hosted comparison's cases as Google Benchmark cases: each case of GuitarixComparison,
// once with the built VST3 and once with the Guitarix LV2 plug-in that does the same work,
// hosted alike (JUCE's plug-in hosting, 48 kHz, the demo riff). An iteration is one block;
// only processBlock is timed (manual time), so the cold-cache case touches its 8 MB of other
// memory outside the timed part. The counter realtime_factor is audio time over processing
// time. By default every case runs five times in random interleaving and only the mean,
// median and deviation are printed; Google Benchmark's own flags override that.
//
//   build/bench/GuitarixBench [--plugin=VST3] [--baseline=VST3] [--benchmark_filter=...]
//
// --baseline adds a second build of ours to the same interleaving, for before/after figures.
//
// Needs the guitarix-lv2 package (scripts/setup --bench); without it, runs our side alone.
#include "bench/hosted/PeerSetup.h"
#include "tools/hosting/DemoGuitar.h"
#include "tools/hosting/OfflineRenderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr double riffSeconds = 4.0;
constexpr int blocksBetweenMessagePumps = 32;

juce::String ourPlugin = CELLARO_DEFAULT_VST3;
juce::String baselinePlugin;

/** ours: the path of one of our builds; empty: the case's Guitarix plug-in. */
void hosted (benchmark::State& state, const PeerSetup& setup, const juce::String& ours)
{
    PluginLoader loader;
    juce::String error;
    auto plugin = ours.isNotEmpty() ? setup.loadOurs (loader, ours, error) : setup.loadTheirs (loader, error);
    if (plugin == nullptr)
    {
        state.SkipWithError (error.toRawUTF8());
        return;
    }
    static const auto riff = makeDemoGuitar (PeerSetup::sampleRate, riffSeconds);
    const int n = setup.blockSize;
    const int blocksInRiff = riff.getNumSamples() / n;
    const int ins = plugin->getTotalNumInputChannels();
    juce::AudioBuffer<float> block (std::max (ins, plugin->getTotalNumOutputChannels()), n);
    juce::MidiBuffer midi;

    using Clock = std::chrono::steady_clock;
    double busySeconds = 0.0;
    std::int64_t blocks = 0;
    for (auto _ : state)
    {
        const int position = (int) (blocks % blocksInRiff) * n;
        block.clear();
        for (int ch = 0; ch < ins; ++ch)
            block.copyFrom (ch, 0, riff, 0, position, n);
        if (setup.coldCaches)
            PeerSetup::touchOtherMemory (position);

        const auto start = Clock::now();
        {
            const juce::ScopedLock lock (plugin->getCallbackLock());
            plugin->processBlock (block, midi);
        }
        const double seconds = std::chrono::duration<double> (Clock::now() - start).count();
        state.SetIterationTime (seconds);
        busySeconds += seconds;

        if (++blocks % blocksBetweenMessagePumps == 0)
            pumpMessages();
    }
    const double audioSeconds = (double) blocks * n / PeerSetup::sampleRate;
    state.counters["realtime_factor"] = busySeconds > 0.0 ? audioSeconds / busySeconds : 0.0;
    state.SetItemsProcessed (blocks * n);
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    // Our defaults first, so that the caller's flags, read later, win; --plugin and --baseline
    // are ours.
    std::vector<char*> args = { argv[0] };
    std::string repetitions = "--benchmark_repetitions=5",
                interleave = "--benchmark_enable_random_interleaving=true",
                aggregates = "--benchmark_report_aggregates_only=true";
    args.insert (args.end(), { repetitions.data(), interleave.data(), aggregates.data() });
    const juce::String pluginFlag = "--plugin=", baselineFlag = "--baseline=";
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        if (arg.startsWith (pluginFlag))
            ourPlugin = arg.substring (pluginFlag.length());
        else if (arg.startsWith (baselineFlag))
            baselinePlugin = arg.substring (baselineFlag.length());
        else
            args.push_back (argv[i]);
    }
    int count = (int) args.size();
    benchmark::Initialize (&count, args.data());
    if (benchmark::ReportUnrecognizedArguments (count, args.data()))
        return 1;

    const bool withPeer = PeerSetup::guitarixInstalled();
    if (!withPeer)
        std::printf ("GuitarixBench: guitarix-lv2 is not installed (scripts/setup --bench): ours alone\n");
    static const auto setups = PeerSetup::all();
    for (const auto& setup : setups)
    {
        const auto name = juce::String (setup.name).replaceCharacter (' ', '_');
        auto add = [&] (const juce::String& side, const juce::String& ours)
        {
            benchmark::RegisterBenchmark ((name + "/" + side).toRawUTF8(),
                                          [&setup, ours] (benchmark::State& s) { hosted (s, setup, ours); })
                ->UseManualTime()
                ->Unit (benchmark::kMicrosecond);
        };
        add ("Cellaro", ourPlugin);
        if (baselinePlugin.isNotEmpty())
            add ("baseline", baselinePlugin);
        if (withPeer && setup.theirs != nullptr)
            add ("Guitarix", {});
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
