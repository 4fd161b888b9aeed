// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/common/BackgroundJob.h"
#include "dsp/common/BypassCrossfade.h"
#include "dsp/convolution/ConvolutionSet.h"
#include "dsp/framework/ModuleModel.h"
#include "dsp/framework/TextParameterModel.h"
#include "dsp/irloader/WavFileReader.h"

#include <atomic>
#include <mutex>
#include <vector>

class BackgroundWorker;

// Convolves the signal with an impulse response the user loads from a WAV file: the path
// is the text parameter "irPathText", "autoResampleOn" resamples the file to the host rate.
// The file's impulse is truncated to 4096 (below 68 kHz) or 8192 taps, windowed from its
// largest sample on, and run through the shared convolution set; a mono file serves both
// channels, a file of two or more channels gives a left and a right impulse.
//
// The module is on exactly while a path is set; it fades in and out with the bypass
// crossfade. A file that cannot be loaded gives a silent impulse (the output falls silent) and
// raises the load-failure flag (hasLoadFailed()), which the editor may poll.
//
// Threads: loads never run on the audio thread. Every load that textParameterChanged() or
// parameterChanged() asks for is merged into one run of the BackgroundWorker's job, which
// the owner must set. commitParameters() (a synchronisation, while no block is
// processed) always loads on the calling thread, so the module starts without a fade. A
// load builds beside the impulse in use and hands it over through the convolution set; the
// audio thread takes it at the start of a block. The path is guarded by a lock that the
// audio thread never takes; everything else that crosses threads is atomic.
class NewAmpIRLoader final : public ModuleModel, public TextParameterModel
{
public:
    /** One channel or two, the impulse truncated and windowed. */
    struct BuiltImpulse
    {
        std::vector<float> left, right;
        int channels = 1;
        WavFileReader::Status status = WavFileReader::Status::noSamples;
        int length() const noexcept { return (int) left.size(); }
    };

    NewAmpIRLoader();
    ~NewAmpIRLoader() override;

    /** Runs loads on worker from now on; required before any change asks for one. Not on the
        audio thread, and not while a load is being asked for. The worker must outlive this
        module or be replaced first. */
    void setBackgroundWorker (BackgroundWorker* worker);

    void setSampleRate (float rate) override;
    void reset() override;
    void clearState() override;
    void initCoefficients() override;
    void update() override;

    void processStereo (float* left, float* right, int numSamples) override;
    void processMono (float* samples, int numSamples) override;

    void setParameter (int index, float value) override;
    void parameterChanged (int index) override;
    float getParameterDefault (int index) override;
    const char* getParameterName (int index) override;
    void setMaxBlockSize (int numSamples, bool reallocate) override;
    void allocateBuffers (int numSamples, bool reallocate) override;
    void commitParameters() override;

    void setTextParameter (int index, juce::String text) override;
    void textParameterChanged (int index) override;
    juce::String getTextParameter (int index) override;
    juce::String getTextParameterName (int index) override;
    juce::String getTextParameterDefault (int index) override;
    int getNumTextParameters() override { return 1; }

    /** Channels of the impulse last loaded: 1 mono, 2 stereo (1 before any load). Any thread. */
    int getNumImpulseChannels() const noexcept { return impulseChannels.load (std::memory_order_acquire); }

    /** True while the path set could not be loaded (the module then plays silence).
        Any thread. */
    bool hasLoadFailed() const noexcept { return loadFailed.load (std::memory_order_acquire); }
    /** Why the last load ended as it did. Any thread. */
    WavFileReader::Status getLastLoadStatus() const noexcept
    {
        return lastStatus.load (std::memory_order_acquire);
    }

    /** Loads the path (fading in when it was off), or fades out when the path is empty. */
    void reloadImpulseResponse();
    /** Loads the path again with the current settings, on the worker. */
    void loadImpulseResponseFile();
    /** Audio thread: takes a newly loaded impulse over. Block processing does this itself. */
    void swapInImpulseResponse() noexcept { convolution.takeOver(); }

    /** Returns once a load asked for so far has ended, so the next block plays its result.
        Offline rendering only: it waits for the worker. */
    void finishPendingLoad() { loadJob.waitUntilDone(); }

    /** Direct setters: the path as setTextParameter() sets it; the resample switch. */
    bool setImpulsePath (const char* utf8Path);
    void setAutoResample (bool shouldResample) noexcept { autoResample.store (shouldResample); }

    /** Reads the file and builds its impulse: resampled from the file's rate to hostRate
        when asked, at most maxLength taps, windowed. False when the file cannot be used. */
    static bool buildImpulse (const char* utf8Path, bool resample, int hostRate, int maxLength,
                              BuiltImpulse& out);

    /** The window of the loader: 1 at the largest sample (of either channel), falling to
        0.08 at the last tap, the same cosine continued before the peak. right may be null. */
    static void applyPeakWindow (float* left, float* right, int length);

private:
    void requestLoad();
    void runLoad();

    // Settings, from any thread but the audio thread's.
    std::mutex settingsLock; // guards path; taken by loads to decide their outcome
    juce::String path;
    std::atomic<bool> hasPath{ false };
    std::atomic<bool> autoResample{ false };
    std::atomic<float> hostRate{ 44100.0f };
    std::atomic<unsigned> requestGeneration{ 0 };

    // Load results.
    std::atomic<bool> impulseLoaded{ false };
    std::atomic<bool> loadFailed{ false };
    std::atomic<WavFileReader::Status> lastStatus{ WavFileReader::Status::noSamples };
    std::atomic<int> impulseChannels{ 1 };

    ConvolutionSet convolution;
    BypassCrossfade crossfade;

    // Last: destroyed first, so a load under way finishes while everything it uses exists.
    BackgroundJob loadJob{ [this] { runLoad(); } };
};
