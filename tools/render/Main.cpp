// SPDX-License-Identifier: GPL-3.0-or-later
// Offline host: renders a WAV file, or the built-in demo guitar, through the built plug-in
// (VST3 or LV2) loaded with JUCE's plug-in hosting, and reports the real-time factor.
#include "dsp/common/OutputFile.h"
#include "tools/hosting/DemoGuitar.h"
#include "tools/hosting/OfflineRenderer.h"
#include "tools/hosting/PluginLoader.h"
#include "tools/hosting/WavIO.h"
#if CELLARO_X_ERROR_LOG
#include "tools/desktop/XErrorLog.h"
#endif

#include <iostream>

namespace
{
// Renders audio offline through a hosted build of the plug-in, driven by command-line options. The
// parsed options pick the input (a WAV file, resampled when a different rate is asked for, or the
// synthesised demo guitar), then the plug-in is loaded, any saved state is restored, and
// parameters are set before the plug-in is prepared and run. After rendering, the state can be
// saved the way a DAW would keep it, and the output WAV and a one-line summary are written. Parse
// errors exit with 2, later failures with 1, and success with 0.
struct Options
{
    juce::String format = "VST3";
    juce::String pluginPath;
    juce::String lv2Uri = CELLARO_LV2_URI;
    juce::String inputPath;
    juce::String outputPath;
    juce::String statePath;
    juce::String saveStatePath;
    double demoSeconds = 10.0;
    // parse accepts only 0 or a rate from 22050 to 384000 Hz.
    double sampleRate = 0.0; // 0: the input's rate (48 kHz for the demo)
    RenderSettings render;
    // Maps each key to its text value, so a key given twice keeps its last value.
    juce::StringPairArray parameters;
    // Keeps keys in command-line order, repeats included, so parameters are set in the order they
    // were typed.
    juce::StringArray parameterOrder;
};

void printUsage()
{
    std::cout << "usage: render [--format vst3|lv2] [--plugin PATH] [--lv2-uri URI]\n"
                 "              (--in FILE.wav | --demo [--seconds S]) --out FILE.wav\n"
                 "              [--rate HZ] [--block N] [--vary-blocks] [--param ID_OR_NAME=VALUE]...\n"
                 "              [--state FILE] [--save-state FILE]\n";
}

// Returns false so that parse can end with return fail (...); run uses the comma operator to
// return 1 instead.
bool fail (const juce::String& message)
{
    std::cerr << "render: " << message << std::endl;
    return false;
}

bool parse (int argc, char** argv, Options& o)
{
    bool demo = false;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        // Takes the next argument by advancing i, so the loop skips over it; this fails when the
        // option is the last argument.
        auto value = [&] (juce::String& out)
        {
            if (i + 1 >= argc)
                return fail (arg + " needs a value");
            out = argv[++i];
            return true;
        };
        juce::String v;
        if (arg == "--help" || arg == "-h")
        {
            printUsage();
            std::exit (0);
        }
        else if (arg == "--demo")
            demo = true;
        else if (arg == "--vary-blocks")
            o.render.varyBlockSizes = true;
        else if (arg == "--format")
        {
            if (!value (v))
                return false;
            o.format = v.toUpperCase();
            if (o.format != "VST3" && o.format != "LV2")
                return fail ("unknown format " + v);
        }
        else if (arg == "--plugin")
        {
            if (!value (o.pluginPath))
                return false;
        }
        else if (arg == "--lv2-uri")
        {
            if (!value (o.lv2Uri))
                return false;
        }
        else if (arg == "--in")
        {
            if (!value (o.inputPath))
                return false;
        }
        else if (arg == "--out")
        {
            if (!value (o.outputPath))
                return false;
        }
        else if (arg == "--state")
        {
            if (!value (o.statePath))
                return false;
        }
        else if (arg == "--save-state")
        {
            if (!value (o.saveStatePath))
                return false;
        }
        else if (arg == "--seconds" || arg == "--rate" || arg == "--block")
        {
            if (!value (v))
                return false;
            const double number = v.getDoubleValue();
            // The character check refuses signs and exponents. Example: --block 0.5 passes (0.5 >
            // 0), is truncated to 0, and jlimit raises it to 1; --block 100000 is clamped to
            // 65536; --seconds is capped at 600.
            if (!v.containsOnly ("0123456789.") || number <= 0.0)
                return fail (arg + " needs a positive number, not " + v);
            if (arg == "--seconds")
                o.demoSeconds = juce::jmin (number, 600.0);
            else if (arg == "--rate")
                o.sampleRate = number;
            else
                o.render.blockSize = juce::jlimit (1, 65536, (int) number);
        }
        else if (arg == "--param")
        {
            if (!value (v))
                return false;
            if (!v.contains ("="))
                return fail ("--param needs ID_OR_NAME=VALUE, not " + v);
            // Splits at the first '=' and trims both sides, so "gain = 0.7" gives the key "gain"
            // and the value "0.7".
            const auto key = v.upToFirstOccurrenceOf ("=", false, false).trim();
            o.parameters.set (key, v.fromFirstOccurrenceOf ("=", false, false).trim());
            o.parameterOrder.add (key);
        }
        else
            return fail ("unknown option " + arg + " (see --help)");
    }
    // This is true when both --in and --demo are given, and also when neither is.
    if (demo == o.inputPath.isNotEmpty())
        return fail ("give either --in FILE or --demo");
    if (o.outputPath.isEmpty())
        return fail ("--out FILE is required");
    // 0 means no --rate was given, so only an explicit rate is range-checked.
    if (o.sampleRate != 0.0 && (o.sampleRate < 22050.0 || o.sampleRate > 384000.0))
        return fail ("--rate must be between 22050 and 384000 Hz");
    // With no --plugin, the default path built in for the chosen format is used.
    if (o.pluginPath.isEmpty())
        o.pluginPath = o.format == "VST3" ? CELLARO_DEFAULT_VST3 : CELLARO_DEFAULT_LV2;
    return true;
}

juce::AudioBuffer<float> resample (const juce::AudioBuffer<float>& in, double fromRate, double toRate)
{
    // Example: 44100 to 48000 Hz gives a ratio of 0.91875, so 441000 samples become ceil (441000 /
    // 0.91875) = 480000.
    const double ratio = fromRate / toRate;
    const int outLength = (int) std::ceil (in.getNumSamples() / ratio);
    juce::AudioBuffer<float> out (in.getNumChannels(), outLength);
    for (int ch = 0; ch < in.getNumChannels(); ++ch)
    {
        // Each channel gets a fresh interpolator, so history from one channel never carries into
        // the next.
        juce::LagrangeInterpolator interpolator;
        interpolator.process (ratio, in.getReadPointer (ch), out.getWritePointer (ch), outLength,
                              in.getNumSamples(), 0);
    }
    return out;
}

int run (int argc, char** argv)
{
    Options o;
    if (!parse (argc, argv, o))
        return 2;

    // An output that can never be written (a folder, a disk) is refused before the work.
    for (const auto& path : { o.outputPath, o.saveStatePath })
    {
        if (path.isEmpty())
            continue;
        // Relative paths are resolved against the working directory, the same way the later reads
        // and writes resolve them.
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
        const auto where = OutputFile::locate (file.getFullPathName().toRawUTF8());
        if (where.kind == OutputFile::Kind::refused)
            return fail ("cannot write " + file.getFullPathName() + ": "
                         + juce::String::fromUTF8 (where.problem.c_str())),
                   1;
    }

    juce::String error;
    WavData input;
    if (o.inputPath.isNotEmpty())
    {
        if (!readWav (juce::File::getCurrentWorkingDirectory().getChildFile (o.inputPath), input, error))
            return fail (error), 1;
        // Resamples only when --rate was given and differs from the file's own rate.
        if (o.sampleRate > 0.0 && o.sampleRate != input.sampleRate)
        {
            input.audio = resample (input.audio, input.sampleRate, o.sampleRate);
            input.sampleRate = o.sampleRate;
        }
    }
    else
    {
        input.sampleRate = o.sampleRate > 0.0 ? o.sampleRate : 48000.0;
        input.audio = makeDemoGuitar (input.sampleRate, o.demoSeconds);
    }

    PluginLoader loader;
    auto plugin = loader.load (o.format, o.pluginPath, o.lv2Uri, input.sampleRate, o.render.blockSize, error);
    if (plugin == nullptr)
        return fail (error), 1;
    plugin->setNonRealtime (true); // an offline bounce, as a DAW's export runs it

    // State is restored before the --param loop, so command-line values override the stored ones.
    if (o.statePath.isNotEmpty())
    {
        juce::MemoryBlock state;
        if (!juce::File::getCurrentWorkingDirectory().getChildFile (o.statePath).loadFileAsData (state))
            return fail ("cannot read state file " + o.statePath), 1;
        plugin->setStateInformation (state.getData(), (int) state.getSize());
    }

    for (const auto& key : o.parameterOrder)
    {
        auto* parameter = findHostedParameter (*plugin, key);
        if (parameter == nullptr)
            return fail ("no parameter " + key), 1;
        // For a repeated key, each pass reads the same final value.
        const auto text = o.parameters[key];
        const float value = text.getFloatValue();
        // The check allows '-', so a negative number is still refused here with the message about
        // the 0..1 range.
        if (!text.containsOnly ("0123456789.-") || value < 0.0f || value > 1.0f)
            return fail ("parameter values are normalised 0..1, not " + text), 1;
        parameter->setValueNotifyingHost (value);
    }

    // Prepared after the parameters are set, with the input's channel count, its (possibly
    // resampled) rate, and the chosen block size.
    if (!preparePlugin (*plugin, input.audio.getNumChannels(), input.sampleRate, o.render.blockSize, error))
        return fail (error), 1;

    const auto result = renderOffline (*plugin, input.audio, input.sampleRate, o.render);
    plugin->releaseResources();

    if (o.saveStatePath.isNotEmpty())
    {
        // What a DAW keeps in its project once the session ends.
        juce::MemoryBlock state;
        // Read after releaseResources, which matches the state a DAW would save once playback has
        // stopped.
        plugin->getStateInformation (state);
        if (!writeFile (juce::File::getCurrentWorkingDirectory().getChildFile (o.saveStatePath),
                        state.getData(), state.getSize(), error))
            return fail ("state file: " + error), 1;
    }

    const auto outFile = juce::File::getCurrentWorkingDirectory().getChildFile (o.outputPath);
    // Written at input.sampleRate, the rate the plug-in ran at, whether that came from the file,
    // --rate, or the demo default.
    if (!writeWav (outFile, result.output, input.sampleRate, error))
        return fail (error), 1;

    // The duration comes from the input length. The peak is the largest magnitude across all
    // output channels, in dB.
    std::cout << "rendered " << juce::String ((double) input.audio.getNumSamples() / input.sampleRate, 2)
              << " s at " << input.sampleRate << " Hz through " << plugin->getName() << " (" << o.format
              << ") into " << outFile.getFullPathName() << "\n"
              << "peak "
              << juce::Decibels::toString (juce::Decibels::gainToDecibels (
                     result.output.getMagnitude (0, result.output.getNumSamples())))
              << ", real-time factor " << juce::String (result.realTimeFactor, 1) << std::endl;
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    // Keeps JUCE's GUI and message-thread support alive for the whole of run; it is torn down only
    // after run returns.
    juce::ScopedJuceInitialiser_GUI juce;
#if CELLARO_X_ERROR_LOG
    // Installed before run, so it is already in place when the plug-in is loaded.
    desktop::XErrorLog::install();
#endif
    return run (argc, argv);
}
