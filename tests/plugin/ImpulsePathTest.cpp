// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/irloader/WavTestFiles.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <functional>

// The impulse path travels from the processor's text parameter to the loader, which reads
// the file on the worker; a two-channel impulse turns the chain stereo from the loader on.
TEST (ImpulsePath, StereoImpulseMakesTheOutputStereoFromTheLoaderOn)
{
    wavtest::TempDir dir;
    std::vector<float> frames (2 * 64, 0.0f);
    frames[0] = 1.0f; // left: a unit impulse
    frames[1] = 0.5f; // right: half of it
    const auto path = dir.write ("stereo.wav", wavtest::floatWav (frames, 2, 48000));

    PassThroughHarness h (1, 2);
    h.prepare (48000.0, 512);
    h.processor.getChangeFlags().clearAll();
    h.processor.setTextParameter (0, path);
    EXPECT_TRUE (h.processor.getChangeFlags().impulsePathChanged.load());
    h.processor.getBackgroundWorker().waitUntilIdle();

    float left = 0.0f, right = 0.0f;
    for (int block = 0; block < 20; ++block) // past the loader's fade in
    {
        auto b = h.constant (512, 0.25f);
        h.process (b);
        left = b.getSample (0, 511);
        right = b.getSample (1, 511);
    }
    EXPECT_EQ (h.processor.getSignalChain().irLoader.getNumImpulseChannels(), 2);
    EXPECT_GT (std::abs (left), 0.0f);
    EXPECT_NEAR (right, 0.5f * left, 1e-4f);
    EXPECT_EQ (h.processor.getTextParameter (0), juce::String (path));
}

// A path whose file cannot be read plays silence, faded to from the signal: the impulse is
// heard to be missing rather than replaced by the raw signal.
TEST (ImpulsePath, MissingFilePlaysSilence)
{
    PassThroughHarness h (1, 1);
    h.prepare (48000.0, 256);
    h.processor.setTextParameter (0, "/no/such/impulse.wav");
    h.processor.getBackgroundWorker().waitUntilIdle();
    auto b = h.constant (256, 0.25f);
    h.process (b);
    EXPECT_FLOAT_EQ (b.getSample (0, 0), 0.25f); // the fade starts from the signal
    for (int block = 0; block < 12; ++block)     // past the fade
        h.process (b = h.constant (256, 0.25f));
    EXPECT_EQ (b.getSample (0, 255), 0.0f);
    EXPECT_TRUE (h.processor.getSignalChain().irLoader.hasLoadFailed());
}

// Impulse files far louder than any real impulse response are refused with their reason, and
// the output stays finite and no louder than the input (the refused file plays silence): a 3e38 impulse used
// to turn nearly every output sample into NaN, one of 1e4 to give +65 dBFS.
TEST (ImpulsePath, ImpulseFarBeyondFullScaleIsRefused)
{
    for (float level : { 3.0e38f, 1.0e4f })
    {
        SCOPED_TRACE (level);
        wavtest::TempDir dir;
        const auto path =
            dir.write ("loud.wav", wavtest::floatWav (std::vector<float> (4096, level), 1, 48000));
        PassThroughHarness h (1, 2);
        h.prepare (48000.0, 512);
        h.processor.setTextParameter (0, path);
        h.processor.getBackgroundWorker().waitUntilIdle();

        double peak = 0.0;
        int nonFinite = 0;
        for (int block = 0; block < 188; ++block) // two seconds
        {
            auto b = h.constant (512, 0.25f);
            h.process (b);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                {
                    const float v = b.getSample (ch, i);
                    nonFinite += std::isfinite (v) ? 0 : 1;
                    peak = std::max (peak, (double) std::abs (v));
                }
        }
        EXPECT_EQ (nonFinite, 0);
        EXPECT_LE (peak, 0.25);
        EXPECT_TRUE (h.processor.getSignalChain().irLoader.hasLoadFailed());
        EXPECT_EQ (h.processor.getSignalChain().irLoader.getLastLoadStatus(),
                   WavFileReader::Status::sampleOutOfRange);
    }
}

// Every synchronisation reloads the impulse while processing is suspended: the output is
// convolved from its first sample, never faded in from the louder dry signal.
TEST (ImpulsePath, SynchronisationsStartConvolvedWithoutAFade)
{
    wavtest::TempDir dir;
    const auto path = dir.write ("tap.wav", wavtest::floatWav ({ 0.5f }, 1, 48000));
    PassThroughHarness h (1, 1);
    h.prepare (48000.0, 512);
    h.processor.setTextParameter (0, path);
    h.processor.getProgramStore().program (0).channel[1] =
        h.processor.getProgramStore().program (0).channel[0];
    juce::MemoryBlock state;
    h.processor.getStateInformation (state);
    juce::XmlElement preset ("x");
    h.processor.createPatchXml (preset, true);

    struct Step
    {
        const char* what;
        std::function<void()> action;
    };
    const Step steps[] = {
        { "prepare", [&] { h.prepare (48000.0, 512); } },
        { "program change", [&] { h.processor.setCurrentProgram (0); } },
        { "preset load", [&] { h.processor.loadPatchXml (&preset, true); } },
        { "A/B switch",
          [&]
          {
              h.processor.getProgramStore().program (0).activeChannel.set (1);
              h.processor.setCurrentProgram (0);
          } },
        { "state restore",
          [&] { h.processor.setStateInformation (state.getData(), (int) state.getSize()); } },
    };
    for (const auto& step : steps)
    {
        step.action();
        for (int block = 0; block < 6; ++block)
        {
            auto b = h.constant (512, 1.0f);
            h.process (b);
            for (int i = 0; i < 512; ++i)
                ASSERT_NEAR (b.getSample (0, i), 0.1f, 1e-6f) << step.what << ", sample " << block * 512 + i;
        }
    }
}

// The editor learns through its interface why the impulse does not play, and that it plays again.
TEST (ImpulsePath, TheEditorIsToldWhyTheImpulseDoesNotPlay)
{
    wavtest::TempDir dir;
    const auto good = dir.write ("good.wav", wavtest::floatWav (std::vector<float> (64, 0.1f), 1, 48000));
    PassThroughHarness h (1, 1);
    h.prepare (48000.0, 256);
    EditorInterface& editor = h.processor;
    EXPECT_EQ (editor.getImpulseLoadProblem(), "");

    editor.setImpulsePath ("/no/such/impulse.wav");
    h.processor.getBackgroundWorker().waitUntilIdle();
    EXPECT_EQ (editor.getImpulseLoadProblem(), "file not found");

    editor.setImpulsePath (good);
    h.processor.getBackgroundWorker().waitUntilIdle();
    EXPECT_EQ (editor.getImpulseLoadProblem(), "");

    editor.setImpulsePath ({});
    EXPECT_EQ (editor.getImpulseLoadProblem(), "");
    EXPECT_NE (editor.getChoiceParameter (HostIndex::micTypeA), nullptr);
    EXPECT_EQ (editor.getChoiceParameter (HostIndex::micTypeA)->choices.size(), 9);
    EXPECT_EQ (editor.getChoiceParameter (HostIndex::micVolumeA), nullptr);
    EXPECT_EQ (editor.getChoiceParameter (-1), nullptr);
}
