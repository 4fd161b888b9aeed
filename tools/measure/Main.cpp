// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the amplifier models through the built plug-in, hosted as a DAW hosts it: level
// and distortion per model, channel and power-section knob, the aliasing of 1234.5 Hz and
// 3.7 kHz tones per model and oversampling factor, the demo riff's peak, RMS and crest factor,
// what bias does to a quiet tone, what sag does to plucked notes and to the riff, and the
// models' loudness.
//
//   amp-measure [--plugin PATH]
//               [--section table|bias|drive|response|alias|riff|coldbias|sag|loudness]...
//
// Prints figures, asserts nothing: the tests hold the bounds.
#include "tools/hosting/DemoGuitar.h"
#include "tools/hosting/OfflineRenderer.h"
#include "tools/hosting/PluginLoader.h"
#include "tools/measure/IntegratedLoudness.h"
#include "tools/measure/NeutralKnobs.h"
#include "tools/measure/ToneAnalysis.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
// Every render runs at 48 kHz in 512-sample blocks; sample counts below assume this rate.
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

using Settings = std::vector<std::pair<std::string, float>>;

// Row labels for the three models, in the order of the ampType choice values.
const char* const modelNames[] = { "A", "B", "C" };

// Maps a choice index to a normalised parameter value: with count 3, indices 0, 1, 2 give 0, 0.5,
// 1; with count 4, 0, 1/3, 2/3, 1. count must be at least 2, or this divides by zero.
float choice (int index, int count)
{
    return (float) index / (float) (count - 1);
}

/** Cabinet off: the amplifier alone (gate, output filter and limiter are off by default). */
Settings amplifierOnly (int model)
{
    // Only the model and both cabinet switches are set; every other parameter keeps the fresh
    // instance's default, which the tables call the default program.
    return { { "ampType", choice (model, 3) }, { "cabOnA", 0.0f }, { "cabOnB", 0.0f } };
}

/** Every amplifier knob at neutral but the channel, cabinet off. */
Settings neutral (int model, int channel = 0)
{
    auto s = amplifierOnly (model);
    // Each neutral knob is appended after the model and cabinet settings.
    for (const auto& n : toneanalysis::neutralKnobs)
        s.emplace_back (n.id, n.value);
    s.emplace_back ("ampChannel", choice (channel, 3)); // the later setting wins
    return s;
}

// Appends rather than replaces: render applies settings in order, so a name repeated in more
// overrides its earlier value.
Settings with (Settings s, const Settings& more)
{
    s.insert (s.end(), more.begin(), more.end());
    return s;
}

// Loads a new plug-in instance for each render, so no state carries over from one measurement to
// the next.
struct Host
{
    PluginLoader loader;
    juce::String path = CELLARO_DEFAULT_VST3;

    /** Renders a mono input through a fresh instance with the given settings (left output). */
    bool render (const Settings& settings, const std::vector<float>& input, std::vector<float>& output)
    {
        juce::String error;
        // A fresh instance every time, so filter, bias and sag states from an earlier render
        // cannot leak into this one.
        auto plugin = loader.load ("VST3", path, {}, rate, blockSize, error);
        if (plugin == nullptr)
        {
            std::fprintf (stderr, "amp-measure: %s\n", error.toRawUTF8());
            return false;
        }
        // Parameters are set in list order before preparing; an unknown name ends the render and
        // the caller gets false.
        for (const auto& [name, value] : settings)
        {
            auto* p = findHostedParameter (*plugin, name);
            if (p == nullptr)
            {
                std::fprintf (stderr, "amp-measure: no parameter %s\n", name.c_str());
                return false;
            }
            p->setValueNotifyingHost (value);
        }
        // Asks for a mono input with a stereo output, falling back to stereo in when the plug-in
        // refuses.
        if (!preparePlugin (*plugin, 1, rate, blockSize, error))
        {
            std::fprintf (stderr, "amp-measure: %s\n", error.toRawUTF8());
            return false;
        }
        juce::AudioBuffer<float> in (1, (int) input.size());
        in.copyFrom (0, 0, input.data(), (int) input.size());
        // Default RenderSettings: fixed 512-sample blocks, no automation callback.
        const auto result = renderOffline (*plugin, in, rate, RenderSettings{});
        plugin->releaseResources();
        // Only the left output channel is kept for analysis.
        const float* left = result.output.getReadPointer (0);
        output.assign (left, left + result.output.getNumSamples());
        return true;
    }

    /** A steady tone: rendered for settleSeconds, then analysed over whole periods. */
    toneanalysis::ToneFigures tone (const Settings& settings, double f, double levelDb,
                                    double settleSeconds = 1.0, int minLength = 24000)
    {
        // The base length is repeated to the largest multiple not above minLength, but at least
        // once: a base of 480 and minLength 24000 give a factor of 50, so 24000 samples; a base of
        // 7000 gives 3, so 21000.
        int length = toneanalysis::wholePeriodLength (f, rate);
        length *= std::max (1, minLength / std::max (length, 1));
        // The first settle samples are rendered but left out of the analysis, so filters and the
        // power section have settled.
        const int settle = (int) (settleSeconds * rate);
        const auto input = toneanalysis::sine (f, levelDb, rate, settle + length);
        std::vector<float> out;
        if (!render (settings, input, out))
            return {};
        return toneanalysis::analyseTone (out.data() + settle, length, f, rate);
    }

    // Renders the demo riff once; the optional pointers receive the dynamic spread and integrated
    // LUFS of that same output.
    toneanalysis::Loudness riff (const Settings& settings, double* spreadDb = nullptr, double* lufs = nullptr)
    {
        std::vector<float> out;
        if (!render (settings, demoInput(), out))
            return {};
        if (spreadDb != nullptr)
            *spreadDb = toneanalysis::dynamicSpreadDb (out.data(), (int) out.size(), rate);
        if (lufs != nullptr)
            *lufs = toneanalysis::integratedLoudness (out.data(), (int) out.size(), rate);
        return toneanalysis::loudness (out.data(), (int) out.size());
    }

    static std::vector<float> demoInput()
    {
        // makeDemoGuitar uses a fixed seed, so every call yields the same riff; only its one
        // channel is copied.
        const auto demo = makeDemoGuitar (rate);
        return { demo.getReadPointer (0), demo.getReadPointer (0) + demo.getNumSamples() };
    }
};

//==============================================================================
void powerSectionTable (Host& host)
{
    struct Column
    {
        const char* name;
        Settings knobs;
    };
    // Each column's knobs are appended after the neutral settings, so they replace only the knobs
    // they name.
    const std::vector<Column> columns = {
        { "neutral", {} },
        { "bias 0", { { "ampBias", 0.0f } } },
        { "bias 1", { { "ampBias", 1.0f } } },
        { "sag 1", { { "ampSag", 1.0f } } },
        { "master 1", { { "ampMaster", 1.0f } } },
        { "m1 bias 0", { { "ampMaster", 1.0f }, { "ampBias", 0.0f } } },
        { "m1 bias 1", { { "ampMaster", 1.0f }, { "ampBias", 1.0f } } },
        { "m1 sag 1", { { "ampMaster", 1.0f }, { "ampSag", 1.0f } } },
    };

    std::printf ("\n# Power section: 440 Hz at -20 dBFS, knobs at their centres unless named, cabinet off\n");
    std::printf ("# each cell: output RMS dBFS / THD %%\n");
    std::printf ("%-8s", "model");
    for (const auto& c : columns)
        std::printf (" | %-15s", c.name);
    std::printf ("\n");
    // Nine rows, three models by three channels, with eight columns each: 72 separate renders.
    for (int model = 0; model < 3; ++model)
        for (int channel = 0; channel < 3; ++channel)
        {
            std::printf ("%s ch %d  ", modelNames[model], channel + 1);
            for (const auto& c : columns)
            {
                const auto t = host.tone (with (neutral (model, channel), c.knobs), 440.0, -20.0);
                std::printf (" | %6.1f / %6.2f", t.rmsDb, t.thdPercent);
            }
            std::printf ("\n");
            // Flushed after each row so results appear while later rows are still rendering.
            std::fflush (stdout);
        }
}

void biasSweep (Host& host)
{
    struct Row
    {
        const char* name;
        Settings knobs;
        double levelDb;
    };
    // 'ch 3' is ampChannel 1.0, the last of three choices as choice (2, 3) gives it; the other
    // rows keep the neutral channel 0.
    const std::vector<Row> rows = {
        { "neutral, -20 dBFS", {}, -20.0 },
        { "ch 1, master 1, -6 dBFS", { { "ampMaster", 1.0f } }, -6.0 },
        { "ch 3 gain 0.8, master 1, -20 dBFS",
          { { "ampChannel", 1.0f }, { "ampGain", 0.8f }, { "ampMaster", 1.0f } },
          -20.0 },
    };
    std::printf ("\n# Bias: 440 Hz, cabinet off; output RMS dBFS / THD %% at bias 0, 0.25, 0.5, 0.75, 1\n");
    for (int model = 0; model < 3; ++model)
        for (const auto& r : rows)
        {
            std::printf ("%s %-36s", modelNames[model], r.name);
            for (float bias : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
            {
                // The bias is appended last, so it overrides any bias the neutral settings or the
                // row set.
                const auto t = host.tone (with (with (neutral (model), r.knobs), { { "ampBias", bias } }),
                                          440.0, r.levelDb);
                std::printf (" | %6.1f / %5.2f", t.rmsDb, t.thdPercent);
            }
            std::printf ("\n");
            std::fflush (stdout);
        }
}

void channelDrive (Host& host)
{
    std::printf ("\n# Channel drive: 220 Hz at -20 dBFS, cabinet off; THD %% (output RMS dBFS)\n");
    std::printf ("# other knobs at their centres, or as in the default program\n");
    std::printf ("%-6s | %-18s | %-18s | %-18s | %-18s\n", "model", "ch 1 gain 0.5", "ch 3 gain 0.8",
                 "program ch 1 g 0.5", "program ch 3 g 0.8");
    for (int model = 0; model < 3; ++model)
    {
        // ampChannel 0 and 1.0 select the first and third of the three channels.
        const Settings ch1 = { { "ampChannel", 0.0f }, { "ampGain", 0.5f } };
        const Settings ch3 = { { "ampChannel", 1.0f }, { "ampGain", 0.8f } };
        std::printf ("%-6s", modelNames[model]);
        // The last two start from amplifierOnly instead of neutral, so knobs other than channel
        // and gain stay at the instance's defaults.
        for (const auto& s : { with (neutral (model), ch1), with (neutral (model), ch3),
                               with (amplifierOnly (model), ch1), with (amplifierOnly (model), ch3) })
        {
            const auto t = host.tone (s, 220.0, -20.0);
            std::printf (" | %7.2f (%6.1f)  ", t.thdPercent, t.rmsDb);
        }
        std::printf ("\n");
        std::fflush (stdout);
    }
}

void response (Host& host)
{
    std::printf ("\n# Response: channel 1 at neutral knobs, -30 dBFS tones, cabinet off; gain dB (THD %%)\n");
    const double tones[] = { 82.5, 110.0, 220.0, 440.0, 880.0, 1760.0, 3520.0 };
    std::printf ("%-6s", "model");
    for (double f : tones)
        std::printf (" | %7.1f Hz       ", f);
    std::printf ("\n");
    for (int model = 0; model < 3; ++model)
    {
        std::printf ("%-6s", modelNames[model]);
        for (double f : tones)
        {
            const auto t = host.tone (neutral (model), f, -30.0);
            // Printed as gain over the -30 dBFS input: a fundamental at -24 dBFS prints 6.0.
            std::printf (" | %6.1f (%6.2f)  ", t.fundamentalDb + 30.0, t.thdPercent);
        }
        std::printf ("\n");
        std::fflush (stdout);
    }
}

void aliasing (Host& host)
{
    // The default program as it stands, and at full gain: the hardest drive the preamps see.
    struct Drive
    {
        const char* name;
        Settings knobs;
    };
    const Drive drives[] = { { "default program", {} },
                             { "default program at gain 1", { { "ampGain", 1.0f } } } };
    for (const auto& drive : drives)
        for (double f : { 1234.5, 3700.0 })
        {
            std::printf ("\n# Aliasing: %s (channel 3) with each model, %.1f Hz at -12 dBFS, cabinet off\n",
                         drive.name, f);
            std::printf ("# energy off the harmonics relative to the whole output, dB (THD %%)\n");
            std::printf ("%-6s | %-18s | %-18s | %-18s | %-18s\n", "model", "1x", "2x", "4x", "8x");
            for (int model = 0; model < 3; ++model)
            {
                std::printf ("%-6s", modelNames[model]);
                // choice (factor, 4) gives 0, 1/3, 2/3 and 1 for the 1x, 2x, 4x and 8x columns.
                for (int factor = 0; factor < 4; ++factor)
                {
                    // Built from amplifierOnly, so apart from the named knobs the amplifier runs
                    // as in the default program.
                    const auto knobs = with (with (amplifierOnly (model), drive.knobs),
                                             { { "oversampling", choice (factor, 4) } });
                    // A shorter settle of 0.5 s and a larger minimum window of 32000 samples than
                    // the defaults of tone().
                    const auto t = host.tone (knobs, f, -12.0, 0.5, 32000);
                    std::printf (" | %7.1f (%6.2f)  ", t.inharmonicDb, t.thdPercent);
                }
                std::printf ("\n");
                std::fflush (stdout);
            }
        }
}

void demoRiff (Host& host)
{
    std::printf ("\n# Demo riff (10 s): peak dBFS / RMS dBFS / crest dB\n");
    std::printf ("%-6s | %-22s | %-22s | %-22s | %-22s\n", "model", "default program", "default, cabinet off",
                 "neutral, cabinet off", "neutral, cabinet on");
    for (int model = 0; model < 3; ++model)
    {
        // Only ampType is set, so everything else, the cabinets included, stays at the instance's
        // defaults.
        const auto program = host.riff ({ { "ampType", choice (model, 3) } });
        const auto bare = host.riff (amplifierOnly (model));
        const auto flat = host.riff (neutral (model));
        const auto flatCabinet =
            host.riff (with (neutral (model), { { "cabOnA", 1.0f }, { "cabOnB", 1.0f } }));
        std::printf ("%-6s", modelNames[model]);
        for (const auto& l : { program, bare, flat, flatCabinet })
            std::printf (" | %6.1f / %6.1f / %5.1f", l.peakDb, l.rmsDb, l.crestDb);
        std::printf ("\n");
        std::fflush (stdout);
    }

    std::printf ("\n# Sag at master 1 (channel 3, cabinet off): demo riff peak / RMS / crest, sag 0 and 1\n");
    std::printf (
        "# then the spread of its 50 ms RMS levels (90th - 10th percentile) and how much a 440 Hz\n");
    std::printf ("# tone's output rises from -30 to -10 dBFS input, sag 0 -> 1 (both dB)\n");
    std::printf ("%-6s | %-22s | %-22s | %-22s | %-22s | %-16s | %-16s\n", "model", "gain 0.5, sag 0",
                 "gain 0.5, sag 1", "gain 0.8, sag 0", "gain 0.8, sag 1", "spread g 0.5", "rise g 0.5");
    for (int model = 0; model < 3; ++model)
    {
        std::printf ("%-6s", modelNames[model]);
        // Index 0 holds sag 0 and index 1 sag 1; both are filled only by the gain 0.5 runs.
        double spread[2] = {}, rise[2] = {};
        for (float gain : { 0.5f, 0.8f })
            for (float sag : { 0.0f, 1.0f })
            {
                const auto knobs = with (neutral (model, 2),
                                         { { "ampMaster", 1.0f }, { "ampGain", gain }, { "ampSag", sag } });
                const int s = sag > 0.0f ? 1 : 0;
                // gain < 0.6f picks the gain 0.5 runs without comparing floats for equality.
                const auto l = host.riff (knobs, gain < 0.6f ? &spread[s] : nullptr);
                // Output at -10 dBFS input minus output at -30 dBFS: a path with no compression
                // rises by about 20 dB, so a smaller figure shows compression.
                if (gain < 0.6f)
                    rise[s] = host.tone (knobs, 440.0, -10.0).rmsDb - host.tone (knobs, 440.0, -30.0).rmsDb;
                std::printf (" | %6.1f / %6.1f / %5.1f", l.peakDb, l.rmsDb, l.crestDb);
            }
        std::printf (" | %5.1f -> %5.1f   | %5.1f -> %5.1f\n", spread[0], spread[1], rise[0], rise[1]);
        std::fflush (stdout);
    }
}
void coldBias (Host& host)
{
    std::printf ("\n# Bias at a quiet tone: channel 1 gain 0.5, master 1, 220 Hz at -30 dBFS, cabinet off\n");
    std::printf ("# each cell: output RMS dBFS / THD %% (odd %% / even %%), bias 0, 0.25, 0.5, 0.75, 1\n");
    for (int model = 0; model < 3; ++model)
    {
        std::printf ("%-6s", modelNames[model]);
        for (float bias : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
        {
            // neutral (model) leaves the channel at 0, the first channel named in the header.
            const auto t = host.tone (with (neutral (model), { { "ampMaster", 1.0f }, { "ampBias", bias } }),
                                      220.0, -30.0);
            std::printf (" | %6.1f / %5.2f (%5.2f / %5.2f)", t.rmsDb, t.thdPercent, t.oddPercent,
                         t.evenPercent);
        }
        std::printf ("\n");
        std::fflush (stdout);
    }
}

void sagCrest (Host& host)
{
    std::printf (
        "\n# Sag: channel 3 gain 0.8, master 1, cabinet off; plucked 110 Hz sawtooth bursts (-12 dBFS,\n");
    std::printf ("# 4 s) and the demo riff; each cell: RMS dBFS / crest dB at sag 0 -> sag 1\n");
    std::printf ("%-6s %-6s", "model", "input");
    for (float bias : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
        std::printf (" | bias %-4.2g %-24s", (double) bias, "");
    std::printf ("\n");
    // Bursts and riff are generated once and reused for every model, bias and sag setting.
    const auto bursts = toneanalysis::pluckedBursts (-12.0, rate, (int) (4.0 * rate));
    const auto demo = Host::demoInput();
    for (int model = 0; model < 3; ++model)
        for (const auto* input : { &bursts, &demo })
        {
            // The input pointer is compared with &bursts to choose the row label.
            std::printf ("%-6s %-6s", modelNames[model], input == &bursts ? "bursts" : "riff");
            for (float bias : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
            {
                toneanalysis::Loudness l[2];
                for (int s = 0; s < 2; ++s)
                {
                    std::vector<float> out;
                    // (float) s gives sag 0, then 1, the two ends of each arrow printed below.
                    host.render (with (neutral (model, 2), { { "ampGain", 0.8f },
                                                             { "ampMaster", 1.0f },
                                                             { "ampBias", bias },
                                                             { "ampSag", (float) s } }),
                                 *input, out);
                    l[s] = toneanalysis::loudness (out.data(), (int) out.size());
                }
                std::printf (" | %5.1f -> %5.1f / %4.1f -> %4.1f", l[0].rmsDb, l[1].rmsDb, l[0].crestDb,
                             l[1].crestDb);
            }
            std::printf ("\n");
            std::fflush (stdout);
        }
}

void loudnessTable (Host& host)
{
    const auto demo = Host::demoInput();
    std::printf ("\n# Loudness: the demo riff, integrated LUFS (mono, left output)\n");
    // The unprocessed input is printed first as a reference for the model rows.
    std::printf ("dry riff: %.1f LUFS\n",
                 toneanalysis::integratedLoudness (demo.data(), (int) demo.size(), rate));
    std::printf ("%-6s | %-20s | %-28s\n", "model", "neutral, cabinet on",
                 "default program: peak dBFS / LUFS");
    for (int model = 0; model < 3; ++model)
    {
        double neutralLufs = 0.0, programLufs = 0.0;
        // The returned figures are not used; only the LUFS written through the pointer is printed.
        host.riff (with (neutral (model), { { "cabOnA", 1.0f }, { "cabOnB", 1.0f } }), nullptr, &neutralLufs);
        const auto program = host.riff ({ { "ampType", choice (model, 3) } }, nullptr, &programLufs);
        std::printf ("%-6s | %8.1f LUFS        | %6.1f / %6.1f\n", modelNames[model], neutralLufs,
                     program.peakDb, programLufs);
        std::fflush (stdout);
    }
}

/** The sections in the order a run without --section prints them. */
const std::vector<std::pair<std::string, void (*) (Host&)>> sectionTable = {
    { "table", powerSectionTable }, { "bias", biasSweep }, { "drive", channelDrive },
    { "response", response },       { "alias", aliasing }, { "riff", demoRiff },
    { "coldbias", coldBias },       { "sag", sagCrest },   { "loudness", loudnessTable },
};
} // namespace

int main (int argc, char** argv)
{
    // Creates JUCE's message manager on this thread for the whole run, so pumpMessages in the
    // renderer finds a message thread.
    juce::ScopedJuceInitialiser_GUI juce;
    // Declared after the initialiser, so its plug-in formats are destroyed before JUCE shuts down.
    Host host;
    std::vector<std::string> sections;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // --plugin and --section each need a following value; any other argument, or one missing
        // its value, prints usage and exits with status 2.
        if (arg == "--plugin" && i + 1 < argc)
            host.path = argv[++i];
        else if (arg == "--section" && i + 1 < argc)
            sections.push_back (argv[++i]);
        else
        {
            std::string names;
            for (const auto& [name, run] : sectionTable)
                names += (names.empty() ? "" : "|") + name;
            std::fprintf (stderr, "usage: amp-measure [--plugin PATH] [--section %s]...\n", names.c_str());
            return 2;
        }
    }
    // No --section given means every section, in table order.
    if (sections.empty())
        for (const auto& [name, run] : sectionTable)
            sections.push_back (name);

    // Sections run in the order given, repeats included; an unknown name exits with status 2 after
    // any earlier sections have already printed.
    for (const auto& s : sections)
    {
        const auto found = std::find_if (sectionTable.begin(), sectionTable.end(),
                                         [&] (const auto& entry) { return entry.first == s; });
        if (found == sectionTable.end())
        {
            std::fprintf (stderr, "amp-measure: unknown section %s\n", s.c_str());
            return 2;
        }
        found->second (host);
    }
    return 0;
}
