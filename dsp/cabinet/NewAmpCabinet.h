// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/cabinet/CabinetImpulseBuilder.h"
#include "dsp/cabinet/NewAmpCabinetParameters.h"
#include "dsp/common/BackgroundJob.h"
#include "dsp/common/BypassCrossfade.h"
#include "dsp/convolution/ConvolutionSet.h"
#include "dsp/framework/ModuleModel.h"

#include <atomic>

class BackgroundWorker;

// Two miked cabinets, A and B, each a cabinet from the bank with a microphone at a position
// (axis, distance, straight or angled), polarity, pan and level. The module builds one
// impulse per output channel at the host rate (CabinetImpulseBuilder) and convolves with the
// shared zero-latency convolution set: in mono the sides are mixed into one impulse, in
// stereo each is panned into a left and a right one. On/off fades with the bypass crossfade.
//
// Threads: setParameter() only stores atomics; any other change asks for a rebuild. Every
// request is merged into one run on the BackgroundWorker, which the owner must set (never
// the audio thread, never two runs at once, and asking is wait-free, so automation never
// blocks audio).
// commitParameters() builds on its own thread before it returns, so a synchronised module
// starts with its impulse. A built impulse is handed over through the convolution set; the
// audio thread takes it at the start of its next block and never waits.
class NewAmpCabinet final : public ModuleModel
{
public:
    NewAmpCabinet();
    ~NewAmpCabinet() override;

    /** Runs rebuilds on worker from now on; required before any change asks for one. Not on
        the audio thread, and not while a rebuild is being asked for. The worker must outlive
        this module or be replaced first. */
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

    /** Asks for both impulses to be built again from the current settings. Any thread,
        wait-free with a worker. */
    void rebuildImpulseResponses();

    /** Audio thread: takes a newly built impulse over. Block processing does this itself. */
    void swapInImpulseResponses() noexcept { convolution.takeOver(); }

    /** Returns once a rebuild asked for so far has been built and published, so the next
        block takes it over. Offline rendering only: it waits for the worker. */
    void finishPendingRebuild() { rebuildJob.waitUntilDone(); }

    /** The settings as decoded (in range whatever was set). Any thread. */
    CabinetSettings getDecodedSettings() const noexcept;

    /** Whether the output is stereo while the module is fed one channel, as last announced
        by the action message "ModuleViewController arrangeModelInputsOutputs". Any thread. */
    bool isStereoOutput() const noexcept { return stereoOutput.load (std::memory_order_acquire); }

    /** Rebuilds run so far (merged requests count once). Any thread. */
    unsigned getRebuildCount() const noexcept { return rebuildCount.load (std::memory_order_acquire); }

private:
    struct SideControls
    {
        std::atomic<bool> on{ true };
        std::atomic<int> cabinet{ 0 };
        std::atomic<int> microphone{ 0 };
        std::atomic<bool> phase{ false };
        std::atomic<bool> angled{ false };
        std::atomic<float> axis{ 0.0f };
        std::atomic<float> distance{ 0.0f };
        std::atomic<float> pan{ 0.5f };
        std::atomic<float> volume{ 0.5f };
    };

    void decodeSideParameter (SideControls& side, int sideIndex, float value, float fallback) noexcept;
    void runRebuild();
    void announceLayout (bool stereo);

    // Settings: written by any thread that sets a parameter, read by rebuilds.
    SideControls sides[2];
    std::atomic<bool> stereo{ false };
    std::atomic<float> mix{ 0.5f };
    std::atomic<float> volume{ 0.5f };
    std::atomic<float> buildRate{ 44100.0f };

    // Rebuild side: touched only inside a rebuild (one at a time).
    CabinetImpulseBuilder builder;
    bool announcedStereo = false;
    std::atomic<bool> stereoOutput{ false };
    std::atomic<unsigned> rebuildCount{ 0 };

    ConvolutionSet convolution;
    BypassCrossfade crossfade;

    // Last: destroyed first, so a rebuild under way finishes while everything it uses exists.
    BackgroundJob rebuildJob{ [this] { runRebuild(); } };
};
