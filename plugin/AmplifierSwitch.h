// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/common/BackgroundJob.h"
#include "dsp/common/CounterFade.h"
#include "dsp/common/WorkBuffer.h"
#include "dsp/framework/ModuleModel.h"

#include <array>
#include <atomic>

class BackgroundWorker;

// The choice among the three amplifier models, crossfaded over N samples.
//
// Threads: any thread may request a model. The audio thread owns the models in use and
// takes a request over at the start of a block. A model that is about to come in is reset,
// committed and warmed up by a BackgroundJob (never on the audio thread), which it may do
// because the audio thread does not run that model meanwhile; the crossfade starts at the
// first block after the job reports it ready (in offline rendering, the block that asked:
// the audio thread waits for the job there). Going back to the model still sounding during
// a crossfade reverses the crossfade from where it stands, resetting nothing. A further
// choice during a crossfade waits for it to end, so no model is ever cut off mid-fade.
class AmplifierSwitch
{
public:
    explicit AmplifierSwitch (std::array<ModuleModel*, 3> models);

    /** Runs preparations on worker. Not on the audio thread; the worker outlives this. */
    void setBackgroundWorker (BackgroundWorker* worker) { preparation.setWorker (worker); }

    /** Fade length and buffer size; while no block is processed. */
    void prepare (int fadeLength, int blockSize, bool reallocate);

    /** Takes model type as the one in use, with no fade and nothing pending. Waits for a
        preparation still running. While no block is processed. */
    void snap (int type);

    /** Asks for a model; any thread, wait-free. */
    void request (int type) noexcept { requested.store (type, std::memory_order_release); }

    /** The model that parameter changes should reach: the latest request. */
    int getLatestChoice() const noexcept
    {
        const int r = requested.load (std::memory_order_acquire);
        return r >= 0 ? r : selected.load (std::memory_order_relaxed);
    }

    /** The models a parameter change must reach at once, as a bit mask (bit i: model i): the
        latest choice, and every model that is sounding (the one in use and, during a
        crossfade, the incoming one). Idle models catch up when they are prepared. */
    unsigned getActiveModels() const noexcept
    {
        unsigned mask = 1u << getLatestChoice();
        mask |= 1u << inUse.load (std::memory_order_relaxed);
        if (crossfading.load (std::memory_order_relaxed))
            mask |= 1u << selected.load (std::memory_order_relaxed);
        return mask;
    }

    /** Runs the block through the model in use and, during a crossfade, the incoming one.
        Offline (nonRealtime) a preparation is waited for instead of sounding late. Audio
        thread. */
    void process (float* left, float* right, bool stereo, int numSamples, bool nonRealtime) noexcept;

    /** Grows the crossfade buffers for a block longer than prepared. Audio thread. */
    void growBuffers (int numSamples) { copyLeft.ensure (numSamples), copyRight.ensure (numSamples); }

    int getInUse() const noexcept { return inUse.load (std::memory_order_relaxed); }
    int getSelected() const noexcept { return selected.load (std::memory_order_relaxed); }
    bool isCrossfading() const noexcept { return crossfading.load (std::memory_order_relaxed); }
    bool isPreparing() const noexcept { return pending >= 0; }

private:
    void takeRequest (bool nonRealtime) noexcept;
    void prepareIncoming();

    std::array<ModuleModel*, 3> models;

    std::atomic<int> requested{ -1 };
    std::atomic<int> inUse{ 0 };
    std::atomic<int> selected{ 0 };
    std::atomic<bool> crossfading{ false };
    CounterFade fade; // wet: the weight of the incoming model (two models, no dry signal)
    int pending = -1; // the model being prepared, audio thread only
    WorkBuffer copyLeft, copyRight;

    // Hand-over with the job: the audio thread names a model and a request number; the job
    // prepares that model and publishes the number it finished.
    std::atomic<int> preparationTarget{ -1 };
    std::atomic<unsigned> preparationRequest{ 0 };
    std::atomic<unsigned> preparationDone{ 0 };
    BackgroundJob preparation{ [this] { prepareIncoming(); } };
};
