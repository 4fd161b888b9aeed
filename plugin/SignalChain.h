// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amps/MBMVC1Amp.h"
#include "amps/MBMVC2Amp.h"
#include "amps/MBMVC3Amp.h"
#include "dsp/cabinet/NewAmpCabinet.h"
#include "dsp/common/LinearRamp.h"
#include "dsp/common/SilenceGate.h"
#include "dsp/common/WorkBuffer.h"
#include "dsp/irloader/NewAmpIRLoader.h"
#include "dsp/modules/NewAmpLimiter.h"
#include "dsp/modules/NoiseGate.h"
#include "dsp/modules/OutputFilter.h"
#include "plugin/AmplifierSwitch.h"
#include "plugin/ChainStages.h"
#include "plugin/ChannelRouting.h"
#include "plugin/HostParameterSet.h"
#include "plugin/ParameterRouter.h"

#include <juce_audio_basics/juce_audio_basics.h>

class BackgroundWorker;

// The audio path: the eight modules in chain order with the stages between them. Per block:
// input-channel selection (ramped, as is the width at which the chain turns stereo), gate,
// ramped input gain with the input meter, the amplifier model (crossfaded while the model
// changes), cabinet, impulse loader, output filter, the ramped output gain mixed against the
// dry signal by the plug-in's on/off switch, clip detection, limiter, the right output's
// ramp, and the silence gate that takes a silent input's output to exact zero.
//
// Threads. The audio thread owns the chain and everything it reads per sample. Parameter
// values reach the modules from any thread as atomically published values; anything that
// must touch a running module (an amplifier switch) is requested through an atomic and
// carried out by the audio thread at the start of its next block; heavy work goes to the
// BackgroundJobs of the modules. prepare() and synchronise() run while no block is
// processed (before playback, or with processing suspended).
class SignalChain
{
public:
    /** What the host says about the block besides its audio. */
    struct HostBlock
    {
        int numInputs = 2, numOutputs = 2;
        bool suspended = false;   // a program change is being applied: output silence
        bool nonRealtime = false; // offline: switches may wait for their work
    };

    SignalChain (const HostParameterSet& parameters, BackgroundWorker& worker);

    /** Sizes everything for a rate and block size. The caller then synchronises the modules
        and marks the chain prepared. */
    void prepare (double sampleRate, int maximumBlockSize);
    void markPrepared() noexcept;

    /** Gives every module all current values and commits them, snapping ramps and fades.
        Of the amplifier models only the selected one is committed (and warmed up); the
        amplifier switch commits the others when they are chosen. */
    void synchronise (const juce::String& impulsePath);

    void process (juce::AudioBuffer<float>& buffer, const HostBlock& host);

    //== Parameter routing (any thread) ====================================================
    /** setParameter on the modules a host value goes to, with the value the parameter object
        holds (snapped to its grid, a choice at its exact fraction). */
    void sendValue (int hostIndex) const;
    /** Once synchronised: parameterChanged on the modules that act on it now (for the
        amplifiers the sounding models only), or the amplifier switch. Returns the editor
        flags the change raises. */
    unsigned sendChanged (int hostIndex);
    /** parameterChanged of one amplifier parameter on the sounding models. */
    void forwardToActiveAmp (int amplifierParameter);
    /** Asks the audio thread for the model "ampType" now selects. */
    void switchAmpType();
    void setImpulsePath (const juce::String& path);
    void reloadImpulse();
    void refreshCabinet();

    bool isPrepared() const noexcept { return prepared.load (std::memory_order_acquire); }
    bool areModulesSynced() const noexcept { return modulesSynced.load (std::memory_order_acquire); }
    void setModulesSynced (bool synced) noexcept { modulesSynced.store (synced, std::memory_order_release); }

    //== Published for the editor (any thread) =============================================
    float getInputMeterLevel() const noexcept { return inputMeter.get(); }
    float getClipIndicator() const noexcept { return clipLight.get(); }
    /** The post-amplifier level clamped for display. */
    float getAmpLevel() const noexcept;

    //== Inspection ========================================================================
    int getFadeLength() const noexcept { return fadeLength; }
    int getWorkBufferCapacity() const noexcept { return dryLeft.getCapacity(); }
    const AmplifierSwitch& getAmplifierSwitch() const noexcept { return amplifierSwitch; }
    ModuleModel& module (ModuleSlot slot) noexcept { return router.module (slot); }

    NoiseGate gate;
    MBMVC1Amp ampA;
    MBMVC2Amp ampB;
    MBMVC3Amp ampC;
    NewAmpCabinet cabinet;
    NewAmpIRLoader irLoader;
    OutputFilter outputFilter;
    NewAmpLimiter limiter;

private:
    // One block on its way through the chain.
    struct Block
    {
        juce::AudioBuffer<float>& buffer;
        int numSamples, numInputs, numOutputs;
        float* left;
        float* right;           // null for a one-channel buffer
        bool twoOutputs;        // a right output exists
        bool stereo = false;    // the stereo path from the input on
        bool stereoOut = false; // stereo from the cabinet on (may become so later)
    };

    void clearOutputsWithoutInput (Block& b) noexcept;
    void silenceOutputs (Block& b) noexcept;
    void growForLongBlock (int numSamples);
    void readOnOffSwitch() noexcept;
    bool passWhileSwitchedOff (Block& b) noexcept;
    void selectInputAndGate (Block& b) noexcept;
    void applyInputGainAndMeter (Block& b) noexcept;
    void runAmplifier (Block& b, bool nonRealtime) noexcept;
    void followAmplifierLevel (Block& b) noexcept;
    void finishImpulseWork();
    void goStereoForCabinet (Block& b) noexcept;
    void runCabinet (Block& b) noexcept;
    void runImpulseAndOutputFilter (Block& b) noexcept;
    void mixOnOffAndOutputGain (Block& b) noexcept;
    void updateClipLight() noexcept;
    void runLimiter (Block& b) noexcept;
    void mixRightOutput (Block& b) noexcept;
    void settleSilence (Block& b) noexcept;

    template <typename Module>
    void runModule (Module& module, Block& b, bool stereo) noexcept;
    void feedModule (ModuleSlot slot);
    void syncModule (ModuleSlot slot, const juce::String* impulsePath = nullptr);

    const HostParameterSet& parameters;
    ParameterRouter router;
    AmplifierSwitch amplifierSwitch;

    std::atomic<bool> prepared{ false };
    std::atomic<bool> modulesSynced{ false };
    int maxBlockSize = 512;
    int bufferCapacity = 0;
    int fadeLength = 1024;

    WorkBuffer dryLeft, dryRight;
    // "onBypass" at or above 0.5 means the plug-in processes: the host parameter keeps the
    // name it has in stored documents, but on is on.
    bool bypassOn = false;
    LinearRamp bypassMix, inputGain, outputGain;
    ChannelRouting routing;
    SilenceGate silenceGate;
    PeakFollower inputMeter{ 2.0f, 0.0f };
    PeakFollower ampLevel{ 1.0f, 0.2f };
    ClipLight clipLight;
};
