// Throughput of the built plug-in beside Debian's Guitarix LV2 amplifiers and cabinet, both
// hosted the same way (JUCE's plug-in hosting, offline, 48 kHz, 512-sample blocks, the demo
// riff). Each round runs every pair back to back, so a loaded machine slows both sides
// alike; the medians of five rounds give real-time factors and their ratios (ours / theirs).
//
//   build/bin/GuitarixComparison [--plugin PATH_TO_VST3] [--rounds N] [--seconds S]
//
// Needs the guitarix-lv2 package (scripts/setup --bench); without it, says so and stops.
#include "tools/hosting/DemoGuitar.h"
#include "tools/hosting/OfflineRenderer.h"
#include "tools/hosting/PluginLoader.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

const char* const gxAmp = "http://guitarix.sourceforge.net/plugins/gx_amp#GUITARIX";
const char* const gxAmpStereo = "http://guitarix.sourceforge.net/plugins/gx_amp_stereo#GUITARIX_ST";
const char* const gxCabinet = "http://guitarix.sourceforge.net/plugins/gx_cabinet#CABINET";

struct Setup
{
    const char* name;
    std::vector<std::pair<const char*, float>> ours; // normalised values by parameter name
    const char* theirs;                              // Guitarix URI, or null: ours alone
    double seconds;                                  // of audio per round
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

double realTimeFactor (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input)
{
    RenderSettings settings;
    settings.blockSize = blockSize;
    return renderOffline (plugin, input, sampleRate, settings).realTimeFactor;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::String pluginPath = CELLARO_DEFAULT_VST3;
    int rounds = 5;
    double scale = 1.0;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const juce::String arg (argv[i]), value (argv[i + 1]);
        if (arg == "--plugin")
            pluginPath = value;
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

    // Amplifier only: both cabinets off, the amplifier's first model at 1x (8x alone).
    const std::vector<Setup> setups = {
        { "amplifier stereo 1x",
          { { "cabOnA", 0.0f }, { "cabOnB", 0.0f }, { "inputChannel", 1.0f } },
          gxAmpStereo,
          4.0 },
        { "amplifier mono 1x",
          { { "cabOnA", 0.0f }, { "cabOnB", 0.0f }, { "inputChannel", 0.0f } },
          gxAmp,
          4.0 },
        { "cabinet only (mono in)", { { "ampOn", 0.0f }, { "inputChannel", 0.0f } }, gxCabinet, 4.0 },
        { "amplifier stereo 8x",
          { { "cabOnA", 0.0f }, { "cabOnB", 0.0f }, { "inputChannel", 1.0f }, { "oversampling", 1.0f } },
          nullptr,
          2.0 },
    };

    const auto riff = makeDemoGuitar (sampleRate, 4.0 * scale);
    PluginLoader loader;
    std::map<juce::String, std::vector<double>> ourFactors, theirFactors;
    juce::String error;
    for (int round = 0; round < rounds; ++round)
        for (const auto& s : setups)
        {
            // Fresh instances each round, ours first in even rounds and theirs first in odd.
            juce::AudioBuffer<float> input (2, (int) (sampleRate * s.seconds * scale));
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < input.getNumSamples(); ++i)
                    input.setSample (ch, i, riff.getSample (0, i % riff.getNumSamples()));

            auto runOurs = [&]
            {
                auto ours = loader.load ("VST3", pluginPath, {}, sampleRate, blockSize, error);
                if (ours == nullptr || !setParameters (*ours, s)
                    || !preparePlugin (*ours, 2, sampleRate, blockSize, error))
                    return false;
                ourFactors[s.name].push_back (realTimeFactor (*ours, input));
                return true;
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
                                           s.theirs, sampleRate, blockSize, error);
                if (theirs == nullptr)
                    return false;
                theirs->setRateAndBufferSizeDetails (sampleRate, blockSize);
                theirs->prepareToPlay (sampleRate, blockSize);
                theirFactors[s.name].push_back (realTimeFactor (*theirs, input));
                return true;
            };
            const bool ok = (round % 2 == 0) ? (runOurs() && runTheirs()) : (runTheirs() && runOurs());
            if (!ok)
            {
                std::fprintf (stderr, "GuitarixComparison: %s: %s\n", s.name, error.toRawUTF8());
                return 1;
            }
        }

    std::printf ("%-26s %12s %12s %8s   (medians of %d interleaved rounds, real-time factors)\n", "setup",
                 "Cellaro", "Guitarix", "ratio", rounds);
    for (const auto& s : setups)
    {
        const double ours = median (ourFactors[s.name]);
        if (s.theirs == nullptr)
        {
            std::printf ("%-26s %12.1f %12s %8s\n", s.name, ours, "-", "-");
            continue;
        }
        const double theirs = median (theirFactors[s.name]);
        std::printf ("%-26s %12.1f %12.1f %8.2f\n", s.name, ours, theirs, theirs > 0.0 ? ours / theirs : 0.0);
    }
    return 0;
}
