// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/common/FusedArithmetic.h"
#include "support/GoldenSession.h"
#include "support/ProcessorHarness.h"
#include "tools/hosting/DemoGuitar.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <functional>

// Every arithmetic the plug-in can run (plain, fused where the CPU has FMA, and the reference
// arithmetic) renders known material close to a stored reference: the demo riff with the
// default program and a restored session with every module away from its defaults, at 44.1,
// 48 and 96 kHz. The exact hashes of tests/e2e/GoldenRenderTest.cpp are the cheap first check
// of one arithmetic; this one checks them all on every machine and says by how much a render
// moved. The arithmetics differ by about -145 dB; the stored 16-bit excerpt (at a quarter of
// the level, so that nothing clips) is good to about -83 dBFS; anything that changes the sound
// on purpose moves it by far more than the tolerance.
//
// A change that alters the sound on purpose writes the references anew (one command), then
// commits tests/plugin/golden/*.wav with the change:
//
//   CELLARO_WRITE_GOLDEN=1 build/tests/cellaro_tests --gtest_filter='*GoldenReference*'

namespace
{
constexpr int blockSize = 512;
constexpr double renderSeconds = 1.0;
// The stored excerpt: late enough for the riff, every module and the session's fades to have
// settled into their sound.
constexpr double excerptStart = 0.7, excerptSeconds = 0.25;
constexpr float storedScale = 0.25f;
constexpr double toleranceDbfs = -75.0;

enum class Arithmetic
{
    plain,
    fused,
    reference
};

const char* nameOf (Arithmetic a)
{
    return a == Arithmetic::plain ? "plain" : a == Arithmetic::fused ? "fused" : "reference";
}

struct ArithmeticScope
{
    explicit ArithmeticScope (Arithmetic a)
    {
        fusedarithmetic::setAllowed (a == Arithmetic::fused);
        referencearithmetic::set (a == Arithmetic::reference);
    }
    ~ArithmeticScope()
    {
        fusedarithmetic::setAllowed (true);
        referencearithmetic::set (false);
    }
};

void setNamed (DrivemodellerCellaroAudioProcessor& p, const char* name, float value)
{
    const int index = p.findParameter (name);
    ASSERT_GE (index, 0) << name;
    p.getHostParameter (index).setValueNotifyingHost (value);
}

/** A state with every module away from its defaults, saved from program 5, channel B (the
    session of the golden hashes). */
juce::MemoryBlock sessionState()
{
    DrivemodellerCellaroAudioProcessor p;
    p.setCurrentProgram (5);
    for (const auto& [name, value] : goldensession::settings)
        setNamed (p, name, value);
    juce::MemoryBlock state;
    p.getStateInformation (state);
    return state;
}

juce::AudioBuffer<float> input (bool session, double rate)
{
    const auto mono = makeDemoGuitar (rate, renderSeconds);
    if (!session)
        return mono;
    // Two channels, the right one quieter and a little later: "Stereo" input.
    juce::AudioBuffer<float> stereo (2, mono.getNumSamples());
    stereo.copyFrom (0, 0, mono, 0, 0, mono.getNumSamples());
    stereo.clear (1, 0, stereo.getNumSamples());
    const int delay = (int) (0.003 * rate);
    stereo.addFrom (1, delay, mono, 0, 0, mono.getNumSamples() - delay, 0.7f);
    return stereo;
}

/** The excerpt of an offline render of the material in one arithmetic, with change (if any)
    made before preparing. */
juce::AudioBuffer<float> render (bool session, double rate, Arithmetic arithmetic,
                                 const std::function<void (DrivemodellerCellaroAudioProcessor&)>& change = {})
{
    const ArithmeticScope scope (arithmetic);
    const auto in = input (session, rate);
    ProcessorHarness h (in.getNumChannels(), 2);
    if (session)
    {
        const auto state = sessionState();
        h.processor.setStateInformation (state.getData(), (int) state.getSize());
    }
    if (change)
        change (h.processor);
    h.processor.setNonRealtime (true);
    h.prepare (rate, blockSize);

    const int start = (int) (excerptStart * rate), length = (int) (excerptSeconds * rate);
    juce::AudioBuffer<float> excerpt (2, length);
    excerpt.clear();
    juce::AudioBuffer<float> block (2, blockSize);
    for (int at = 0; at + blockSize <= in.getNumSamples(); at += blockSize)
    {
        block.clear();
        for (int ch = 0; ch < in.getNumChannels(); ++ch)
            block.copyFrom (ch, 0, in, ch, at, blockSize);
        h.process (block);
        for (int i = 0; i < blockSize; ++i)
            if (at + i >= start && at + i < start + length)
                for (int ch = 0; ch < 2; ++ch)
                    excerpt.setSample (ch, at + i - start, block.getSample (ch, i));
    }
    return excerpt;
}

juce::File referenceFile (const juce::String& name)
{
    return juce::File (CELLARO_GOLDEN_FOLDER).getChildFile (name + ".wav");
}

void writeReference (const juce::File& file, const juce::AudioBuffer<float>& excerpt, double rate)
{
    juce::AudioBuffer<float> scaled (excerpt);
    scaled.applyGain (storedScale);
    ASSERT_LT (scaled.getMagnitude (0, scaled.getNumSamples()), 1.0f) << "the excerpt would clip";
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), rate, 2, 16, {}, 0));
    ASSERT_NE (writer, nullptr);
    writer->writeFromAudioSampleBuffer (scaled, 0, scaled.getNumSamples());
}

juce::AudioBuffer<float> readReference (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (new juce::FileInputStream (file), true));
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> b ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&b, 0, b.getNumSamples(), 0, true, true);
    b.applyGain (1.0f / storedScale);
    return b;
}

double toDb (double x)
{
    return 20.0 * std::log10 (std::max (x, 1.0e-12));
}

/** The difference of a render from the stored excerpt: RMS and peak, in dBFS. */
std::pair<double, double> difference (const juce::AudioBuffer<float>& out,
                                      const juce::AudioBuffer<float>& stored)
{
    double squares = 0.0, peak = 0.0;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < out.getNumSamples(); ++i)
        {
            const double d = (double) out.getSample (ch, i) - (double) stored.getSample (ch, i);
            squares += d * d;
            peak = std::max (peak, std::abs (d));
        }
    return { toDb (std::sqrt (squares / (2.0 * out.getNumSamples()))), toDb (peak) };
}

struct GoldenCase
{
    bool session;
    double rate;
};

class GoldenReference : public ::testing::TestWithParam<GoldenCase>
{
};
} // namespace

TEST_P (GoldenReference, EveryArithmeticRendersCloseToTheStoredReference)
{
    const auto c = GetParam();
    const auto name = juce::String (c.session ? "session" : "demo") + "-" + juce::String ((int) c.rate);
    const auto file = referenceFile (name);
    if (juce::SystemStats::getEnvironmentVariable ("CELLARO_WRITE_GOLDEN", {}).isNotEmpty())
    {
        writeReference (file, render (c.session, c.rate, Arithmetic::reference), c.rate);
        return;
    }
    const auto stored = readReference (file);
    ASSERT_EQ (stored.getNumChannels(), 2) << "no reference " << file.getFullPathName();

    std::vector<Arithmetic> arithmetics{ Arithmetic::plain, Arithmetic::reference };
    if (fusedarithmetic::isAvailable())
        arithmetics.push_back (Arithmetic::fused);
    for (const auto arithmetic : arithmetics)
    {
        const auto out = render (c.session, c.rate, arithmetic);
        ASSERT_EQ (out.getNumSamples(), stored.getNumSamples());
        ASSERT_GT (out.getMagnitude (0, out.getNumSamples()), 0.01f) << "silent render";
        const auto [rms, peak] = difference (out, stored);
        std::cout << "[ golden   ] " << name << " " << nameOf (arithmetic) << ": difference " << rms
                  << " dBFS rms, " << peak << " dBFS peak\n";
        EXPECT_LT (rms, toleranceDbfs) << name << " " << nameOf (arithmetic) << " moved";
    }
}

INSTANTIATE_TEST_SUITE_P (Material, GoldenReference,
                          ::testing::Values (GoldenCase{ false, 44100.0 }, GoldenCase{ false, 48000.0 },
                                             GoldenCase{ false, 96000.0 }, GoldenCase{ true, 44100.0 },
                                             GoldenCase{ true, 48000.0 }, GoldenCase{ true, 96000.0 }),
                          [] (const ::testing::TestParamInfo<GoldenCase>& param)
                          {
                              return std::string (param.param.session ? "session" : "demo") + "_"
                                     + std::to_string ((int) param.param.rate);
                          });

// The tolerance is no blanket: a change of the output level by 0.03 dB, far below what anyone
// hears, moves the render beyond it.
TEST (GoldenReferenceTolerance, ASmallLevelChangeExceedsIt)
{
    const auto stored = readReference (referenceFile ("demo-48000"));
    ASSERT_EQ (stored.getNumChannels(), 2);
    const auto out = render (false, 48000.0, Arithmetic::reference,
                             [] (DrivemodellerCellaroAudioProcessor& p)
                             {
                                 const int index = p.findParameter ("outputVolume");
                                 setNamed (p, "outputVolume", 1.004f * p.getParameterValue (index));
                             });
    const auto [rms, peak] = difference (out, stored);
    std::cout << "[ golden   ] demo-48000 at +0.03 dB: difference " << rms << " dBFS rms, " << peak
              << " dBFS peak\n";
    EXPECT_GT (rms, toleranceDbfs);
}
