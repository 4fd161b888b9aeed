// SPDX-License-Identifier: GPL-3.0-or-later
// Throughput of the built plug-in beside Debian's Guitarix LV2 amplifiers and cabinet, both
// hosted the same way (JUCE's plug-in hosting, offline, 48 kHz, the demo riff). Each round
// runs every pair back to back, so a loaded machine slows both sides alike; the medians of
// five rounds give real-time factors and their ratios (ours / theirs). The cold-cache case
// writes 8 MB of other memory between blocks, outside the timed part, as a busy session does.
// A second build of ours (--baseline) runs in the same rounds, for before/after figures.
// GuitarixBench runs the same cases as Google Benchmark cases.
//
//   build/bin/GuitarixComparison [--plugin VST3] [--baseline VST3] [--rounds N] [--seconds S]
//                                [--only TEXT]
//
// Needs the guitarix-lv2 package (scripts/setup --bench); without it, says so and stops.
#include "bench/hosted/PeerSetup.h"
#include "tools/hosting/DemoGuitar.h"
#include "tools/hosting/OfflineRenderer.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace
{
double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double realTimeFactor (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input,
                       const PeerSetup& s)
{
    RenderSettings settings;
    settings.blockSize = s.blockSize;
    if (s.coldCaches)
        settings.beforeBlock = PeerSetup::touchOtherMemory;
    return renderOffline (plugin, input, PeerSetup::sampleRate, settings).realTimeFactor;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::String pluginPath = CELLARO_DEFAULT_VST3, baselinePath, only;
    int rounds = 5;
    double scale = 1.0;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const juce::String arg (argv[i]), value (argv[i + 1]);
        if (arg == "--plugin")
            pluginPath = value;
        else if (arg == "--baseline")
            baselinePath = value;
        else if (arg == "--only")
            only = value;
        else if (arg == "--rounds")
            rounds = juce::jlimit (1, 99, value.getIntValue());
        else if (arg == "--seconds")
            scale = juce::jlimit (0.1, 60.0, value.getDoubleValue() / 4.0);
    }
    if (!PeerSetup::guitarixInstalled())
    {
        std::printf ("GuitarixComparison: guitarix-lv2 is not installed (scripts/setup --bench)\n");
        return 0;
    }

    auto setups = PeerSetup::all();
    if (only.isNotEmpty())
        setups.erase (std::remove_if (setups.begin(), setups.end(),
                                      [&] (const PeerSetup& s)
                                      { return !juce::String (s.name).contains (only); }),
                      setups.end());

    const auto riff = makeDemoGuitar (PeerSetup::sampleRate, 4.0 * scale);
    PluginLoader loader;
    std::map<juce::String, std::vector<double>> ourFactors, baselineFactors, theirFactors;
    juce::String error;
    for (int round = 0; round < rounds; ++round)
        for (const auto& s : setups)
        {
            // Fresh instances each round, ours first in even rounds and theirs first in odd.
            juce::AudioBuffer<float> input (2, (int) (PeerSetup::sampleRate * s.seconds * scale));
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < input.getNumSamples(); ++i)
                    input.setSample (ch, i, riff.getSample (0, i % riff.getNumSamples()));

            auto runBuild = [&] (const juce::String& path, std::vector<double>& factors)
            {
                if (path.isEmpty())
                    return true;
                auto ours = s.loadOurs (loader, path, error);
                if (ours == nullptr)
                    return false;
                factors.push_back (realTimeFactor (*ours, input, s));
                return true;
            };
            auto runOurs = [&]
            {
                return round % 2 == 0 ? runBuild (pluginPath, ourFactors[s.name])
                                            && runBuild (baselinePath, baselineFactors[s.name])
                                      : runBuild (baselinePath, baselineFactors[s.name])
                                            && runBuild (pluginPath, ourFactors[s.name]);
            };
            auto runTheirs = [&]
            {
                if (s.theirs == nullptr)
                    return true;
                auto theirs = s.loadTheirs (loader, error);
                if (theirs == nullptr)
                    return false;
                theirFactors[s.name].push_back (realTimeFactor (*theirs, input, s));
                return true;
            };
            const bool ok = (round % 2 == 0) ? (runOurs() && runTheirs()) : (runTheirs() && runOurs());
            if (!ok)
            {
                std::fprintf (stderr, "GuitarixComparison: %s: %s\n", s.name, error.toRawUTF8());
                return 1;
            }
        }

    const bool withBaseline = baselinePath.isNotEmpty();
    std::printf ("%-24s %9s %9s %9s %7s %7s   (medians of %d interleaved rounds, real-time factors)\n",
                 "setup", "Cellaro", withBaseline ? "baseline" : "", "Guitarix", "ratio",
                 withBaseline ? "base" : "", rounds);
    for (const auto& s : setups)
    {
        const double ours = median (ourFactors[s.name]);
        const double base = median (baselineFactors[s.name]);
        const double theirs = median (theirFactors[s.name]);
        auto factor = [] (double v) { return v > 0.0 ? juce::String (v, 1) : juce::String ("-"); };
        auto ratio = [] (double a, double b)
        { return a > 0.0 && b > 0.0 ? juce::String (a / b, 2) : juce::String ("-"); };
        std::printf ("%-24s %9s %9s %9s %7s %7s\n", s.name, factor (ours).toRawUTF8(),
                     factor (base).toRawUTF8(), factor (theirs).toRawUTF8(), ratio (ours, theirs).toRawUTF8(),
                     ratio (base, theirs).toRawUTF8());
    }
    return 0;
}
