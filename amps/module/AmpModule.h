// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amps/common/ChainWarmUp.h"
#include "amps/module/AmpParameters.h"
#include "dsp/common/BackgroundJob.h"
#include "dsp/common/CounterFade.h"
#include "dsp/common/ParameterDecoding.h"
#include "dsp/common/WorkBuffer.h"
#include "dsp/framework/ModuleModel.h"
#include "dsp/oversampling/OversamplingFilter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <atomic>

class BackgroundWorker;

// One amplifier model as a module of the chain: decodes the eighteen amplifier parameters
// for its preamp and power amp, runs the two in place, fades on and off, switches the
// oversampling factor, and warms its chain up after every structural change.
//
// Model supplies the types Preamp and PowerAmp, the texts name, and the flag
// channelToPowerAmp (the power amp also takes the channel), and connectTables (preamp,
// powerAmp), which hands the stages read-only pointers into the shared tables.
//
// Ownership of the chain (preamp and power amp state):
// - the audio thread owns it while it processes;
// - work that must not happen per block (an oversampling switch, a warm-up after the chain
//   was switched off) is a BackgroundJob, run on the processor's worker, but only after the
//   audio thread has handed the chain over (chainReleased, release/acquire) at the start of
//   a block in which it no longer runs it (silent before a switch, or switched off); the
//   job hands it back through workDone, and the audio thread resumes only then. Nothing
//   waits for a message thread. Offline rendering waits for the job in the block that
//   handed the chain over, so a switch takes no time and lands in the same place every run;
// - commitParameters and reset, run by the processor's synchronisation or by the
//   amplifier switch's job while the audio thread does not run this model, run exclusively
//   with the job, so those two never overlap.
// A factor request equal to the factor in use, or to the one already pending, changes
// nothing; factors are compared as the host rate limits them (8x at 96 kHz runs at 4x).
// Parameter values arrive from any thread as atomics; the stages publish their own
// settings to the audio thread.
template <typename Model>
class AmpModule : public ModuleModel
{
public:
    using Preamp = typename Model::Preamp;
    using PowerAmp = typename Model::PowerAmp;

    // The on/off fade and the switch fades share one CounterFade. Not a BypassCrossfade: the
    // on/off fade lasts 4.5 ms (not the rate band's N), and the switch fades run from and to
    // silence, not the dry input, with the gain the on/off fade left.
    enum FadeState
    {
        Off = 0,
        FadeIn = 1,
        On = 2,
        FadeOut = 3,
        FadeInAfterSwitch = 4,
        FadeOutBeforeSwitch = 5,
        SilentUntilSwitch = 6
    };

    AmpModule()
    {
        name = Model::name;
        initialiseParameters (ampParameters::count);
        Model::connectTables (preamp, powerAmp);
        clearState();
        initCoefficients();
    }

    /** Runs the chain's work on worker (nullptr: only when asked through runPendingWork).
        Not on the audio thread; the worker must outlive this module or be replaced first. */
    void setBackgroundWorker (BackgroundWorker* worker) { chainWork.setWorker (worker); }

    /** Offline rendering (the host does not need real time): a hand-over of the chain waits
        for its work within the block. Audio thread, before processing. */
    void setNonRealtime (bool offline) noexcept { nonRealtime = offline; }

    //== Lifecycle ==========================================================================

    void setSampleRate (float rate) override
    {
        sampleRate = rate;
        preamp.setSampleRate (rate);
        powerAmp.setSampleRate (rate);
    }

    void reset() override
    {
        chainWork.exclusive (
            [this]
            {
                clearState();
                initCoefficients();
            });
    }

    void clearState() override
    {
        preamp.clearState();
        powerAmp.clearState();
    }

    void initCoefficients() override
    {
        appliedOversampling = -1;
        preamp.initCoefficients();
        powerAmp.initCoefficients();
    }

    /** Clears the chain and asks for a warm-up; the audio thread calls it when a fade to
        off ends. */
    void flush() override
    {
        clearState();
        warmUpRequested = true;
    }

    void commitParameters() override
    {
        chainWork.exclusive ([this] { commitExclusively(); });
    }

    void update() override { parameterChanged (ampParameters::onBypass); }

    //== Parameters =========================================================================

    void setParameter (int index, float value) override
    {
        if (!storeParameter (index, value))
            return;
        using namespace ampParameters;
        switch (index)
        {
            case onBypass:
                on.store (decode::isOn (value), std::memory_order_release);
                break;
            case channel:
            {
                const int c = decode::choiceHalfEven (value, 3);
                preamp.setChannel (c);
                if constexpr (Model::channelToPowerAmp)
                    powerAmp.setChannel (c);
                break;
            }
            case modeOn:
                preamp.setModeOn (decode::isOn (value));
                break;
            case gain:
                preamp.setGain (value);
                break;
            case low:
                preamp.setLow (value);
                break;
            case mid:
                preamp.setMid (value);
                break;
            case high:
                preamp.setHigh (value);
                break;
            case presence:
                powerAmp.setPresence (value);
                break;
            case master:
                preamp.setMaster (value);
                break;
            case eqOn:
                preamp.setEQOn (decode::isOn (value));
                break;
            case eqLevel80:
                preamp.setEQLevel80 (value);
                break;
            case eqLevel240:
                preamp.setEQLevel240 (value);
                break;
            case eqLevel750:
                preamp.setEQLevel750 (value);
                break;
            case eqLevel2200:
                preamp.setEQLevel2200 (value);
                break;
            case eqLevel6600:
                preamp.setEQLevel6600 (value);
                break;
            case bias:
                powerAmp.setBias (value);
                break;
            case sag:
                powerAmp.setSag (value);
                break;
            case ampParameters::oversampling:
                requestedOversampling.store (decode::choiceHalfEven (value, 4), std::memory_order_release);
                break;
            default:
                break;
        }
    }

    void parameterChanged (int index) override
    {
        using namespace ampParameters;
        switch (index)
        {
            case onBypass:
                requestedOn.store (on.load (std::memory_order_acquire), std::memory_order_release);
                break;
            case channel:
                preamp.channelChanged();
                if constexpr (Model::channelToPowerAmp)
                    powerAmp.channelChanged();
                break;
            case modeOn:
                preamp.modeChanged();
                break;
            case gain:
                preamp.gainChanged();
                break;
            case low:
            case mid:
            case high:
                preamp.toneChanged();
                break;
            case presence:
                powerAmp.presenceChanged();
                break;
            case master:
                preamp.masterChanged();
                break;
            case eqLevel80:
            case eqLevel240:
            case eqLevel750:
            case eqLevel2200:
            case eqLevel6600:
                preamp.eqChanged();
                break;
            case ampParameters::oversampling:
                switchRequested.store (true, std::memory_order_release);
                break;
            default:
                break;
        }
    }

    float getParameterDefault (int index) override { return table.defaultOf (index); }
    const char* getParameterName (int index) override { return table.nameOf (index); }

    void setMaxBlockSize (int numSamples, bool reallocate) override
    {
        maxBlockSize = numSamples;
        allocateBuffers (numSamples, reallocate);
    }

    void allocateBuffers (int numSamples, bool reallocate) override
    {
        dryLeft.allocate (numSamples, reallocate);
        dryRight.allocate (numSamples, reallocate);
    }

    //== Audio ==============================================================================

    void processMono (float* samples, int n) override { process (samples, nullptr, n); }
    void processStereo (float* left, float* right, int n) override { process (left, right, n); }

    /** Runs the chain's work on the calling thread now, if the chain has been handed over
        for it (what the worker does when the audio thread triggers it). */
    void runPendingWork() { chainWork.runNow(); }

    //== Inspection =========================================================================

    int getFadeState() const noexcept { return state; }
    bool isReady() const noexcept { return ready.load (std::memory_order_acquire); }
    bool isChainReleased() const noexcept { return chainReleased.load (std::memory_order_acquire); }
    int getAppliedOversamplingIndex() const noexcept { return appliedOversampling; }
    int getRequestedOversamplingIndex() const noexcept { return requestedOversampling.load(); }
    Preamp& getPreamp() noexcept { return preamp; }
    PowerAmp& getPowerAmp() noexcept { return powerAmp; }

    /** Samples of silence a warm-up runs through the chain: 0.35 s. */
    int warmUpLength() const noexcept { return (int) (sampleRate * warmUpSeconds); }
    int onOffFadeLength() const noexcept { return (int) (sampleRate * onOffFadeSeconds); }
    int switchFadeLength() const noexcept { return (int) ((double) sampleRate * switchFadeSeconds); }

private:
    static constexpr float warmUpSeconds = 0.35f;
    static constexpr float onOffFadeSeconds = 0.0045f;
    static constexpr double switchFadeSeconds = 0.25;

    void commitExclusively()
    {
        for (int i = 0; i < ampParameters::count; ++i)
            setParameter (i, getParameter (i));
        // Values changed by another thread while this runs are not lost: what arrives after
        // the reads below is taken over like any change, at the next block.
        requestedOn.store (on.load (std::memory_order_acquire), std::memory_order_release);
        switchRequested.store (false);
        appliedOversampling =
            applyOversamplingToChain (requestedOversampling.load (std::memory_order_acquire));
        warmUp();

        appliedOn = requestedOn.load (std::memory_order_acquire);
        state = appliedOn ? On : Off;
        fade.setLength (onOffFadeLength());
        fade.setWet (appliedOn);
        if (wantedFactor() != appliedOversampling)
            switchRequested.store (true, std::memory_order_release);
        switchPending = false;
        warmUpRequested = false;
        chainReleased.store (false);
        workDone.store (false);
        ready.store (true, std::memory_order_release);
    }

    /** The job's body: the switch and warm-up the audio thread handed the chain over for. */
    void doChainWork()
    {
        // A synchronisation may have taken the chain back before this run.
        if (!chainReleased.load (std::memory_order_acquire) || workDone.load (std::memory_order_acquire))
            return;
        if (releasedForSwitch)
            workIndex = applyOversamplingToChain (requestedOversampling.load (std::memory_order_acquire));
        warmUp();
        workDone.store (true, std::memory_order_release);
    }

    /** The requested factor index as the host rate limits it. */
    int wantedFactor() const noexcept
    {
        return oversampling::limitFactorIndex (requestedOversampling.load (std::memory_order_acquire),
                                               sampleRate);
    }

    /** Gives the chain's oversampling parts the index and applies it; returns the index the
        chain runs at (limited by the host rate). */
    int applyOversamplingToChain (int index)
    {
        preamp.setOversamplingFactor (index);
        powerAmp.setOversamplingFactor (index);
        preamp.applyOversampling();
        powerAmp.applyOversampling();
        return oversampling::limitFactorIndex (index, sampleRate);
    }

    void warmUp()
    {
        // As in every block: the chains rely on flushed denormals.
        juce::ScopedNoDenormals noDenormals;
        const int count = warmUpLength();
        preamp.startWarmUp();
        powerAmp.startWarmUp();
        chainwarmup::runSilence (preamp, powerAmp, count);
    }

    void runChain (float* left, float* right, int n) noexcept
    {
        if (right != nullptr)
        {
            preamp.processStereo (left, right, n);
            powerAmp.processStereo (left, right, n);
        }
        else
        {
            preamp.processMono (left, n);
            powerAmp.processMono (left, n);
        }
    }

    void silence (float* left, float* right, int n) noexcept
    {
        std::fill (left, left + n, 0.0f);
        if (right != nullptr)
            std::fill (right, right + n, 0.0f);
    }

    /** Takes the other threads' requests over at the start of a block. Returns false when
        the chain is away (the block is then already handled). */
    bool takeRequests (float* left, float* right, int n) noexcept
    {
        if (chainReleased.load (std::memory_order_acquire))
        {
            if (!workDone.load (std::memory_order_acquire))
            {
                if (state == SilentUntilSwitch)
                    silence (left, right, n);
                return false; // Off: the input passes dry
            }
            takeChainBack();
        }

        const bool wantOn = requestedOn.load (std::memory_order_acquire);
        if (wantOn != appliedOn)
        {
            appliedOn = wantOn;
            fade.setLength (onOffFadeLength());
            state = wantOn ? FadeIn : FadeOut;
        }

        // Only a factor other than the one in use makes a switch; a request back to the
        // factor in use cancels one that has not happened yet.
        if (switchRequested.exchange (false, std::memory_order_acq_rel))
            switchPending = wantedFactor() != appliedOversampling;

        if (switchPending && appliedOn && (state == On || state == FadeIn || state == FadeInAfterSwitch))
        {
            // Fade out from the gain it has now (full in On; never back up from the silence
            // before a switch, so no burst).
            state = FadeOutBeforeSwitch;
            fade.setLength (switchFadeLength());
        }
        else if (!switchPending && (state == FadeOutBeforeSwitch || state == SilentUntilSwitch))
        {
            state = FadeInAfterSwitch; // cancelled: back in from where the fade stands
        }

        // Hand the chain over where this block will not run it.
        if (state == SilentUntilSwitch || (state == Off && (switchPending || warmUpRequested)))
        {
            releasedForSwitch = switchPending;
            releasedFrom = state;
            warmUpRequested = false;
            workDone.store (false, std::memory_order_relaxed);
            chainReleased.store (true, std::memory_order_release);
            chainWork.trigger();
            if (!nonRealtime)
            {
                if (state == SilentUntilSwitch)
                    silence (left, right, n);
                return false;
            }
            // Offline the block may wait: the work is done here and the block goes on.
            chainWork.waitUntilDone();
            takeChainBack();
        }
        return true;
    }

    void takeChainBack() noexcept
    {
        if (releasedForSwitch)
        {
            appliedOversampling = workIndex;
            switchPending = false;
        }
        chainReleased.store (false, std::memory_order_relaxed);
        workDone.store (false, std::memory_order_relaxed);

        appliedOn = requestedOn.load (std::memory_order_acquire);
        if (!appliedOn)
        {
            state = Off;
            fade.setWet (false);
        }
        else if (releasedFrom == SilentUntilSwitch)
        {
            state = FadeInAfterSwitch; // from the silence before the switch
            fade.setLength (switchFadeLength());
            fade.setWet (false);
        }
        else
        {
            state = FadeIn; // from the dry input that passed while off
            fade.setLength (onOffFadeLength());
            fade.setWet (false);
        }
    }

    void process (float* left, float* right, int n) noexcept
    {
        if (!ready.load (std::memory_order_acquire))
            return;
        growForBlock (n);
        if (!takeRequests (left, right, n))
            return;

        switch (state)
        {
            case On:
                runChain (left, right, n);
                return;
            case FadeIn:
            case FadeInAfterSwitch:
            case FadeOut:
            case FadeOutBeforeSwitch:
                break;
            default:
                return; // Off
        }

        const bool fromSilence = state == FadeInAfterSwitch || state == FadeOutBeforeSwitch;
        float* dl = dryLeft.get();
        float* dr = dryRight.get();
        if (fromSilence)
        {
            std::fill (dl, dl + n, 0.0f);
            std::fill (dr, dr + n, 0.0f);
        }
        else
        {
            std::copy (left, left + n, dl);
            if (right != nullptr)
                std::copy (right, right + n, dr);
        }

        runChain (left, right, n);

        const bool rising = state == FadeIn || state == FadeInAfterSwitch;
        for (int i = 0; i < n; ++i)
        {
            const float wet = fade.wet();
            left[i] = (1.0f - wet) * dl[i] + wet * left[i];
            if (right != nullptr)
                right[i] = (1.0f - wet) * dr[i] + wet * right[i];
            const bool moved = rising ? fade.stepUp() : fade.stepDown();
            if (!moved)
            {
                if (state == FadeIn || state == FadeInAfterSwitch)
                    state = On;
                else if (state == FadeOut)
                    state = Off;
                else if (state == FadeOutBeforeSwitch)
                    state = SilentUntilSwitch;
            }
        }
        if (state == Off && !rising)
            flush();
    }

    ModuleParameterTable table{ ampParameters::specs };
    Preamp preamp;
    PowerAmp powerAmp;

    // Any thread.
    std::atomic<bool> on{ true };
    std::atomic<bool> requestedOn{ true };
    std::atomic<int> requestedOversampling{ 0 };
    std::atomic<bool> switchRequested{ false };
    std::atomic<bool> ready{ false };

    // Hand-over of the chain between the audio thread and the job.
    std::atomic<bool> chainReleased{ false };
    std::atomic<bool> workDone{ false };
    bool releasedForSwitch = false; // written before chainReleased, read after it
    int workIndex = 0;              // written before workDone, read after it

    // Audio thread.
    bool appliedOn = true;
    int state = Off;
    int releasedFrom = Off;
    int appliedOversampling = -1;
    bool switchPending = false; // a factor was asked for and not yet applied
    bool warmUpRequested = false;
    bool nonRealtime = false;
    CounterFade fade;
    WorkBuffer dryLeft, dryRight;

    // Last: destroyed first, so a run under way ends before the chain goes.
    BackgroundJob chainWork{ [this] { doChainWork(); } };
};
