// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/irloader/NewAmpIRLoader.h"

#include "dsp/common/BackgroundWorker.h"
#include "tests/dsp/irloader/WavTestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <random>
#include <thread>

using namespace wavtest;

namespace
{
constexpr double pi = 3.14159265358979323846;

// The falling half of a Hamming window of 2m + 1 points: 1 at d = 0, 0.08 at d = m.
double fallingHamming (int d, int m)
{
    // At d = 0 the cosine is 1 and the value is 1.0; at d = m the cosine is -1 and the value is
    // 0.08.
    return 0.54 + 0.46 * std::cos (pi * d / m);
}

std::vector<float> built (const std::string& path, bool resample, int hostRate, int maxLength,
                          int* channels = nullptr)
{
    NewAmpIRLoader::BuiltImpulse out;
    // A failed build still returns, with whatever out holds, and the EXPECT records the failure.
    EXPECT_TRUE (NewAmpIRLoader::buildImpulse (path.c_str(), resample, hostRate, maxLength, out));
    if (channels != nullptr)
        *channels = out.channels;
    // Only the left channel is returned; the count is reported through channels when asked for.
    return out.left;
}
} // namespace

TEST (NewAmpIRLoaderWindow, PeakAtTheStartFallsOverTheWholeLength)
{
    const int n = 4096;
    std::vector<float> h ((size_t) n, 1.0f);
    // A null right pointer processes a single channel.
    NewAmpIRLoader::applyPeakWindow (h.data(), nullptr, n);
    EXPECT_FLOAT_EQ (h[0], 1.0f);
    EXPECT_FLOAT_EQ (h[(size_t) n - 1], 0.08f);
    // Samples every 97th tap against the falling half, with m = n - 1 because the peak is at index
    // 0.
    for (int j = 0; j < n; j += 97)
        EXPECT_NEAR (h[(size_t) j], fallingHamming (j, n - 1), 1e-6) << j;
}

TEST (NewAmpIRLoaderWindow, PeakInsideIsSymmetricWhileItLasts)
{
    // With the peak at 1000 of 3000, the falling side has m = 1999 taps, and the rising side
    // mirrors it only for the 1000 taps before the peak.
    const int n = 3000, p = 1000, m = n - 1 - p;
    std::vector<float> left ((size_t) n, 0.5f), right ((size_t) n, 0.25f);
    // The largest magnitude in either channel sets the peak, so the left window is centred on
    // index 1000 as well.
    right[(size_t) p] = -2.0f; // the peak of either channel counts
    NewAmpIRLoader::applyPeakWindow (left.data(), right.data(), n);
    EXPECT_FLOAT_EQ (left[(size_t) p], 0.5f);
    EXPECT_FLOAT_EQ (right[(size_t) p], -2.0f);
    for (int d = 0; d <= m; d += 37)
    {
        EXPECT_NEAR (left[(size_t) (p + d)], 0.5 * fallingHamming (d, m), 1e-6) << d;
        // The mirror check stops at d = p, so p - d never goes below zero.
        if (d <= p)
        {
            EXPECT_NEAR (left[(size_t) (p - d)], 0.5 * fallingHamming (d, m), 1e-6) << d;
        }
    }
    // The right channel's last tap is 0.25 scaled to the window floor of 0.08, giving 0.02.
    EXPECT_NEAR (right[(size_t) n - 1], 0.25 * 0.08, 1e-7);
}

// With the peak on the last tap the falling side has no length, and the test requires every sample
// to come back unchanged, even for n = 1.
TEST (NewAmpIRLoaderWindow, PeakOnTheLastTapGivesAFiniteWindow)
{
    for (int n : { 1, 2, 50 })
    {
        std::vector<float> h ((size_t) n, 0.1f);
        h.back() = 1.0f;
        const auto before = h;
        NewAmpIRLoader::applyPeakWindow (h.data(), nullptr, n);
        for (size_t j = 0; j < h.size(); ++j)
            EXPECT_EQ (h[j], before[j]) << n;
    }
}

TEST (NewAmpIRLoaderBuild, LengthsByRateAndResampling)
{
    TempDir dir;
    std::vector<float> samples (10000, 0.5f);
    // A first sample of 1 above a floor of 0.5 puts the peak at tap 0.
    samples[0] = 1.0f;
    const auto at44 = dir.write ("a44.wav", floatWav (samples, 1, 44100));
    const auto at48 = dir.write (
        "a48.wav", floatWav (std::vector<float> (samples.begin(), samples.begin() + 5000), 1, 48000));

    // Truncated to 4096 at 44.1 kHz; the window ends at 0.08 on the last tap.
    auto h = built (at44, false, 44100, 4096);
    // The 10000 samples are cut to maxLength before the window is applied.
    ASSERT_EQ (h.size(), 4096u);
    EXPECT_FLOAT_EQ (h[0], 1.0f);
    // The last tap is 0.5 times the window floor, which is 0.04.
    EXPECT_NEAR (h[4095], 0.5f * 0.08f, 1e-7);

    // A 48 kHz file at 96 kHz without resampling is used sample for sample.
    h = built (at48, false, 96000, 8192);
    ASSERT_EQ (h.size(), 5000u);
    // Without resampling the window spans all 5000 samples, so m = 4999.
    EXPECT_NEAR (h[1], 0.5 * fallingHamming (1, 4999), 1e-6);

    // With resampling it has about twice the samples, truncated to 8192.
    h = built (at48, true, 96000, 8192);
    // 5000 samples at 48 kHz become about 10000 at 96 kHz, which is cut to 8192.
    EXPECT_EQ (h.size(), 8192u);
}

TEST (NewAmpIRLoaderBuild, ThreeChannelsGiveTheFirstTwo)
{
    TempDir dir;
    // Frames of (1, -1, 9) scaled down over time; the third channel must not leak in.
    std::vector<float> interleaved;
    // Each frame is (0.5, -0.25, 0.9) divided by the frame number plus one.
    for (int i = 0; i < 100; ++i)
        for (float v : { 0.5f, -0.25f, 0.9f })
            interleaved.push_back (v / (float) (i + 1));
    const auto path = dir.write ("three.wav", floatWav (interleaved, 3, 48000));

    NewAmpIRLoader::BuiltImpulse out;
    ASSERT_TRUE (NewAmpIRLoader::buildImpulse (path.c_str(), false, 48000, 4096, out));
    EXPECT_EQ (out.channels, 2);
    ASSERT_EQ (out.length(), 100);
    for (int i = 0; i < 100; i += 9)
    {
        // The window scales both channels by the same factor, so the 0.5 to -0.25 ratio survives.
        EXPECT_FLOAT_EQ (out.left[(size_t) i], -2.0f * out.right[(size_t) i]) << i;
        // The window never raises a sample's magnitude.
        EXPECT_LE (std::abs (out.left[(size_t) i]), 0.5f / (float) (i + 1) + 1e-7f);
    }
    // Frame 0 is the peak and keeps its full value.
    EXPECT_FLOAT_EQ (out.left[0], 0.5f);
}

TEST (NewAmpIRLoaderBuild, UnusableFilesAreRefused)
{
    TempDir dir;
    NewAmpIRLoader::BuiltImpulse out;
    EXPECT_FALSE (
        NewAmpIRLoader::buildImpulse ((dir.path / "missing.wav").string().c_str(), false, 48000, 4096, out));
    EXPECT_EQ (out.status, WavFileReader::Status::notFound);
    // One frame at 48 kHz resampled to 44.1 kHz leaves nothing.
    const auto tiny = dir.write ("tiny.wav", floatWav ({ 1.0f }, 1, 48000));
    // One frame at 48 kHz to 44.1 kHz gives floor(44100 / 48000) = 0 output samples.
    EXPECT_FALSE (NewAmpIRLoader::buildImpulse (tiny.c_str(), true, 44100, 4096, out));
}

// The module's life: the table runs with loads on the calling thread and on a worker.
class NewAmpIRLoaderLifecycle : public ::testing::TestWithParam<bool>
{
protected:
    static constexpr double rate = 48000.0;
    static constexpr int blockSize = 512;
    static constexpr int fadeLength = 2048;

    void SetUp() override
    {
        // Single-tap impulses: unit has a tap of 1.0, half has 0.5, and stereo has 1.0 on the left
        // and 0.5 on the right.
        unitPath = dir.write ("unit.wav", floatWav ({ 1.0f }, 1, 48000));
        halfPath = dir.write ("half.wav", floatWav ({ 0.5f }, 1, 48000));
        stereoPath = dir.write ("stereo.wav", floatWav ({ 1.0f, 0.5f }, 2, 48000));
        // The worker is attached before any parameter is committed.
        loader.setBackgroundWorker (&worker);
        loader.setSampleRate ((float) rate);
        loader.setMaxBlockSize (blockSize, true);
        loader.reset();
        // Parameter 0 (resample) is off and the path is empty before the first commit.
        loader.setParameter (0, 0.0f);
        loader.setTextParameter (0, {});
        loader.commitParameters();
    }

    void setPath (const std::string& path)
    {
        loader.setTextParameter (0, juce::String::fromUTF8 (path.c_str()));
        // Setting the text alone does not load; the change notification starts the load.
        loader.textParameterChanged (0);
        // Both waits: the worker's, and the module's own for offline rendering.
        if (GetParam())
            worker.waitUntilIdle();
        else
            loader.finishPendingLoad();
    }

    // Processes DC of 1 and returns every output sample.
    std::vector<float> run (int samples)
    {
        // Whole blocks are processed, so the result is a multiple of blockSize: 3072 samples for
        // fadeLength + 2 * blockSize.
        std::vector<float> out;
        std::vector<float> block (blockSize);
        for (int done = 0; done < samples; done += blockSize)
        {
            std::fill (block.begin(), block.end(), 1.0f);
            loader.processMono (block.data(), blockSize);
            out.insert (out.end(), block.begin(), block.end());
        }
        return out;
    }

    TempDir dir;
    std::string unitPath, halfPath, stereoPath;
    BackgroundWorker worker;
    NewAmpIRLoader loader;
};

TEST_P (NewAmpIRLoaderLifecycle, PathChanges)
{
    struct Step
    {
        const char* what;
        std::function<void()> action;
        float first;   // the first output sample after the step
        float settled; // every sample once a fade is over
        bool failed;
    };
    // A unit tap settles at 0.2 and a half tap at 0.1, half as much.
    const float dry = 1.0f, unitWet = 0.2f, halfWet = 0.1f;
    const std::string missing = (dir.path / "missing.wav").string();

    // The steps run in order, each starting from the state the previous step left, so the order
    // matters.
    const Step steps[] = {
        { "no path passes through", [] {}, dry, dry, false },
        { "set a path: fade in", [&] { setPath (unitPath); }, dry, unitWet, false },
        { "new path while on: crossfade", [&] { setPath (halfPath); }, unitWet, halfWet, false },
        { "clear the path: fade out", [&] { setPath (""); }, halfWet, dry, false },
        { "missing file while off: fades in to silence", [&] { setPath (missing); }, dry, 0.0f, true },
        { "readable again: crossfade from silence", [&] { setPath (unitPath); }, 0.0f, unitWet, false },
        { "missing file while on: crossfades to silence", [&] { setPath (missing); }, unitWet, 0.0f, true },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.action();
        const auto out = run (fadeLength + 2 * blockSize);
        EXPECT_NEAR (out.front(), step.first, 1e-6f);
        // After fadeLength samples every output must be at the settled level.
        for (size_t i = fadeLength + 1; i < out.size(); ++i)
            ASSERT_NEAR (out[i], step.settled, 1e-6f) << i;
        if (step.settled == dry)
        {
            // Once off, the exact input must come back, not just a value within rounding.
            EXPECT_EQ (out.back(), 1.0f); // bit-identical once off
        }
        EXPECT_EQ (loader.hasLoadFailed(), step.failed);
    }
}

TEST_P (NewAmpIRLoaderLifecycle, ImpulseChannelsFollowTheFileAndSurviveAClear)
{
    EXPECT_EQ (loader.getNumImpulseChannels(), 1);
    setPath (stereoPath);
    EXPECT_EQ (loader.getNumImpulseChannels(), 2);

    std::vector<float> left (blockSize, 1.0f), right (blockSize, 1.0f);
    // Eight blocks make 4096 samples, past the fade, so the last samples are settled.
    for (int i = 0; i < 8; ++i)
    {
        std::fill (left.begin(), left.end(), 1.0f);
        std::fill (right.begin(), right.end(), 1.0f);
        loader.processStereo (left.data(), right.data(), blockSize);
    }
    // The left channel settles at 0.2 from its 1.0 tap and the right at 0.1 from its 0.5 tap.
    EXPECT_NEAR (left.back(), 0.2f, 1e-6f);
    EXPECT_NEAR (right.back(), 0.1f, 1e-6f);

    setPath ("");
    // Clearing the path keeps the last channel count, and only a new file changes it.
    EXPECT_EQ (loader.getNumImpulseChannels(), 2);
    setPath (unitPath);
    EXPECT_EQ (loader.getNumImpulseChannels(), 1);
}

// A synchronisation loads before it returns, worker or not, and the module convolves from
// the first sample on, without fading in from the dry signal.
TEST_P (NewAmpIRLoaderLifecycle, CommitReloadsTheSetPathWithoutAFade)
{
    setPath (unitPath);
    loader.reset();
    // The path is set without textParameterChanged, so only the commit below picks it up.
    loader.setTextParameter (0, juce::String::fromUTF8 (halfPath.c_str()));
    loader.commitParameters();
    const auto out = run (fadeLength + 2 * blockSize);
    // From the first sample the output is the half impulse's 0.1, with no fade from dry or from
    // the unit impulse.
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR (out[i], 0.1f, 1e-6f) << i;
    EXPECT_EQ (loader.getTextParameter (0), juce::String::fromUTF8 (halfPath.c_str()));
}

// The suite runs once with the worker wait and once with the module's own wait, named by the
// parameter.
INSTANTIATE_TEST_SUITE_P (WorkerAndOfflineWait, NewAmpIRLoaderLifecycle, ::testing::Bool(),
                          [] (const ::testing::TestParamInfo<bool>& test)
                          { return test.param ? std::string ("Worker") : std::string ("OfflineWait"); });

TEST (NewAmpIRLoader, ParametersAndNames)
{
    NewAmpIRLoader loader;
    EXPECT_STREQ (loader.getName(), "IRLoader 3");
    EXPECT_STREQ (loader.getParameterName (0), "autoResampleOn");
    // An index past the last parameter gives an empty name.
    EXPECT_STREQ (loader.getParameterName (1), "");
    EXPECT_EQ (loader.getParameterDefault (0), 0.0f);
    EXPECT_EQ (loader.getTextParameterName (0), "irPathText");
    EXPECT_EQ (loader.getTextParameterDefault (0), "");
    EXPECT_EQ (loader.getNumTextParameters(), 1);
    loader.setParameter (0, 0.7f);
    EXPECT_EQ (loader.getParameter (0), 0.7f);
    // Text set at an index past the one text parameter is dropped.
    loader.setTextParameter (3, "ignored");
    EXPECT_EQ (loader.getTextParameter (3), "");

    // Before its first commit the module passes audio through.
    float block[4] = { 0.5f, -0.25f, 1.0f, 0.0f };
    loader.processMono (block, 4);
    EXPECT_EQ (block[0], 0.5f);
    EXPECT_EQ (block[1], -0.25f);
}

// One thread keeps changing the path and the resample switch while another processes
// audio; built with -DCELLARO_TSAN=ON this runs under ThreadSanitizer.
TEST (NewAmpIRLoaderStress, SettingsChangeWhileAudioRuns)
{
    TempDir dir;
    // A 9000-sample decaying impulse whose signs run three positive, then four negative.
    std::vector<float> longImpulse (9000);
    for (size_t i = 0; i < longImpulse.size(); ++i)
        longImpulse[i] = std::exp (-(float) i / 1000.0f) * ((i % 7) < 3 ? 1.0f : -1.0f);
    std::vector<float> stereoImpulse;
    for (float v : longImpulse)
        stereoImpulse.insert (stereoImpulse.end(), { v, -v });
    // Five choices: three files at different rates and channel counts, one missing file and an
    // empty path.
    const std::string paths[] = {
        dir.write ("long.wav", floatWav (longImpulse, 1, 44100)),
        dir.write ("stereo.wav", floatWav (stereoImpulse, 2, 96000)),
        dir.write ("short.wav", floatWav ({ 0.5f, 0.25f }, 1, 48000)),
        (dir.path / "missing.wav").string(),
        std::string(),
    };

    BackgroundWorker worker;
    NewAmpIRLoader loader;
    loader.setBackgroundWorker (&worker);
    loader.setSampleRate (48000.0f);
    loader.setMaxBlockSize (256, true);
    loader.reset();
    loader.setTextParameter (0, juce::String::fromUTF8 (paths[0].c_str()));
    loader.commitParameters();

    std::atomic<bool> done{ false };
    std::atomic<bool> allFinite{ true };
    std::atomic<int> blocks{ 0 };
    std::thread audio (
        [&]
        {
            std::vector<float> left (256), right (256);
            // Fixed seeds make every run choose the same sequence.
            std::mt19937 rng (1);
            std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
            // On until the settings thread is done, and for at least 200 blocks however the
            // machine's load schedules the two threads.
            while (!done.load() || blocks.load() < 200)
            {
                for (size_t i = 0; i < left.size(); ++i)
                    left[i] = right[i] = dist (rng);
                // Switches to stereo processing whenever the loaded impulse has two channels.
                if (loader.getNumImpulseChannels() >= 2)
                    loader.processStereo (left.data(), right.data(), 256);
                else
                    loader.processMono (left.data(), 256);
                for (float v : left)
                    if (!std::isfinite (v))
                        allFinite = false;
                ++blocks;
            }
        });

    std::mt19937 rng (2);
    for (int i = 0; i < 500; ++i)
    {
        // Picks any of the five paths at random.
        const auto& path = paths[rng() % 5];
        loader.setTextParameter (0, juce::String::fromUTF8 (path.c_str()));
        loader.textParameterChanged (0);
        if (rng() % 3 == 0)
        {
            // About a third of the time the resample switch is also flipped.
            loader.setParameter (0, (rng() % 2) ? 1.0f : 0.0f);
            loader.parameterChanged (0);
        }
        (void) loader.hasLoadFailed();
        (void) loader.getTextParameter (0);
        // Every 20th change waits until the worker is idle, so loads actually finish and do not
        // only queue.
        if (i % 20 == 0)
            worker.waitUntilIdle();
        std::this_thread::sleep_for (std::chrono::microseconds (100));
    }
    // A final wait lets the last load finish before the audio thread is told to stop.
    worker.waitUntilIdle();
    done = true;
    audio.join();
    EXPECT_TRUE (allFinite.load());
    // The audio loop runs for at least 200 blocks, so more than 100 must have been counted.
    EXPECT_GT (blocks.load(), 100);
}
