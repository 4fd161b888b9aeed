// Throughput of the built plug-in beside Debian's Guitarix LV2 amplifiers and cabinet, both
// hosted the same way (JUCE's plug-in hosting, offline, 48 kHz, the demo riff). Each round
// runs every pair back to back, so a loaded machine slows both sides alike; the medians of
// five rounds give real-time factors and their ratios (ours / theirs). The cold-cache case
// writes 8 MB of other memory between blocks, outside the timed part, as a busy session does.
// A second build of ours (--baseline) runs in the same rounds, for before/after figures.
//
//   build/bin/GuitarixComparison [--plugin VST3] [--baseline VST3] [--rounds N] [--seconds S]
//                                [--only TEXT]
//
// Needs the guitarix-lv2 package (scripts/setup --bench); without it, says so and stops.
#include "tools/hosting/DemoGuitar.h"
#include "tools/hosting/OfflineRenderer.h"
#include "tools/hosting/PluginLoader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr size_t otherMemoryBytes = 8u << 20;

const char* const gxAmp = "http://guitarix.sourceforge.net/plugins/gx_amp#GUITARIX";
const char* const gxAmpStereo = "http://guitarix.sourceforge.net/plugins/gx_amp_stereo#GUITARIX_ST";
const char* const gxCabinet = "http://guitarix.sourceforge.net/plugins/gx_cabinet#CABINET";

struct Setup
{
    const char* name;
    std::vector<std::pair<const char*, float>> ours; // normalised values by parameter name
    const char* theirs;                              // Guitarix URI, or null: ours alone
    double seconds;                                  // of audio per round
    int blockSize = 512;
    bool coldCaches = false; // 8 MB of other memory touched between blocks
};

double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

bool setParameters (juce::AudioProcessor& plugin, const Setup& s)
{
    for (const auto& [name, value] : s.ours)
    {
        auto* p = findHostedParameter (plugin, name);
        if (p == nullptr)
        {
            std::fprintf (stderr, "GuitarixComparison: no parameter %s\n", name);
            return false;
        }
        p->setValueNotifyingHost (value);
    }
    return true;
}

double realTimeFactor (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input,
                       const Setup& s)
{
    static std::vector<std::uint64_t> otherMemory (otherMemoryBytes / sizeof (std::uint64_t));
    RenderSettings settings;
    settings.blockSize = s.blockSize;
    if (s.coldCaches)
        settings.beforeBlock = [] (int position)
        {
            // One write per cache line: the block after it finds its own data evicted.
            for (size_t i = 0; i < otherMemory.size(); i += 8)
                otherMemory[i] += (std::uint64_t) position;
        };
    return renderOffline (plugin, input, sampleRate, settings).realTimeFactor;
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
    if (!juce::File ("/usr/lib/lv2/gx_amp.lv2").isDirectory())
    {
        std::printf ("GuitarixComparison: guitarix-lv2 is not installed (scripts/setup --bench)\n");
        return 0;
    }

    // Amplifier only: both cabinets off, the amplifier's first model (the default program's)
    // at 1x, 8x alone; the cabinet section alone with the amplifier off.
    using Values = std::vector<std::pair<const char*, float>>;
    const Values mono = { { "cabOnA", 0.0f }, { "cabOnB", 0.0f }, { "inputChannel", 0.0f } };
    const Values stereo = { { "cabOnA", 0.0f }, { "cabOnB", 0.0f }, { "inputChannel", 1.0f } };
    const Values mono8x = { { "cabOnA", 0.0f },
                            { "cabOnB", 0.0f },
                            { "inputChannel", 0.0f },
                            { "oversampling", 1.0f } };
    std::vector<Setup> setups = {
        { "amplifier mono 512", mono, gxAmp, 4.0 },
        { "amplifier mono 64", mono, gxAmp, 4.0, 64 },
        { "amplifier stereo 512", stereo, gxAmpStereo, 4.0 },
        { "amplifier mono 64 cold", mono, gxAmp, 2.0, 64, true },
        { "cabinet only 512", { { "ampOn", 0.0f }, { "inputChannel", 0.0f } }, gxCabinet, 4.0 },
        { "amplifier mono 8x 512", mono8x, nullptr, 2.0 },
    };
    if (only.isNotEmpty())
        setups.erase (std::remove_if (setups.begin(), setups.end(),
                                      [&] (const Setup& s)
                                      { return !juce::String (s.name).contains (only); }),
                      setups.end());

    const auto riff = makeDemoGuitar (sampleRate, 4.0 * scale);
    PluginLoader loader;
    std::map<juce::String, std::vector<double>> ourFactors, baselineFactors, theirFactors;
    juce::String error;
    for (int round = 0; round < rounds; ++round)
        for (const auto& s : setups)
        {
            // Fresh instances each round, ours first in even rounds and theirs first in odd.
            juce::AudioBuffer<float> input (2, (int) (sampleRate * s.seconds * scale));
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < input.getNumSamples(); ++i)
                    input.setSample (ch, i, riff.getSample (0, i % riff.getNumSamples()));

            auto runBuild = [&] (const juce::String& path, std::vector<double>& factors)
            {
                if (path.isEmpty())
                    return true;
                auto ours = loader.load ("VST3", path, {}, sampleRate, s.blockSize, error);
                if (ours == nullptr || !setParameters (*ours, s)
                    || !preparePlugin (*ours, 2, sampleRate, s.blockSize, error))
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
                auto theirs = loader.load ("LV2",
                                           juce::String ("/usr/lib/lv2/")
                                               + juce::URL (s.theirs)
                                                     .getSubPath()
                                                     .fromLastOccurrenceOf ("/", false, false)
                                                     .upToFirstOccurrenceOf ("#", false, false)
                                               + ".lv2",
                                           s.theirs, sampleRate, s.blockSize, error);
                if (theirs == nullptr)
                    return false;
                theirs->setRateAndBufferSizeDetails (sampleRate, s.blockSize);
                theirs->prepareToPlay (sampleRate, s.blockSize);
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
