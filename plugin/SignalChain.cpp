// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/SignalChain.h"

#include "dsp/common/FadeLength.h"

#include <algorithm>
#include <cmath>

namespace
{
// Fade weights snap to zero below this, keeping denormals out.
constexpr float mixFloor = 1.0e-15f;
// The level followers fall with a time constant of 0.2 s.
constexpr float followerTimeConstantSeconds = 0.2f;
// The amplifier's level rests here while the amplifier is on.
constexpr float ampLevelRest = 0.2f;
// "inputVolume" and "outputVolume" are linear gains of 0..2 (+6 dB at the top): the
// parameter's 0.5 is unity.
constexpr float levelGainRange = 2.0f;

// One channel of the on/off mix with the ramps settled: wet x gain against dry. True when a
// sample went over full scale.
bool mixSettled (float* wet, const float* dry, int numSamples, float mix, float gain) noexcept
{
    int over = 0;
    for (int i = 0; i < numSamples; ++i)
    {
        const float y = (1.0f - mix) * dry[i] + (gain * wet[i]) * mix;
        wet[i] = y;
        over |= std::abs (y) > 1.0f;
    }
    return over != 0;
}
} // namespace

SignalChain::SignalChain (const HostParameterSet& parametersIn, BackgroundWorker& worker)
    : parameters (parametersIn)
    , router (ModuleList{ &gate, &ampA, &ampB, &ampC, &cabinet, &irLoader, &outputFilter, &limiter })
    , amplifierSwitch ({ &ampA, &ampB, &ampC })
{
    cabinet.setBackgroundWorker (&worker);
    irLoader.setBackgroundWorker (&worker);
    ampA.setBackgroundWorker (&worker);
    ampB.setBackgroundWorker (&worker);
    ampC.setBackgroundWorker (&worker);
    amplifierSwitch.setBackgroundWorker (&worker);
}

//== Preparation and synchronisation =======================================================

void SignalChain::prepare (double sampleRate, int maximumBlockSize)
{
    const int blockSize = std::max (maximumBlockSize, 1);
    const auto rate = (float) sampleRate;

    maxBlockSize = blockSize;
    const bool grew = bufferCapacity < blockSize;
    if (grew)
        bufferCapacity = blockSize;
    // The buffers know their own size: they grow whenever asked for more than they hold,
    // also after a long block grew them behind our back.
    dryLeft.allocate (blockSize, grew);
    dryRight.allocate (blockSize, grew);

    fadeLength = fadeLengthForRate (sampleRate);
    amplifierSwitch.prepare (fadeLength, blockSize, grew);
    for (auto* ramp : { &bypassMix, &inputGain, &outputGain })
        ramp->setLength (fadeLength);
    routing.prepare (fadeLength);
    silenceGate.prepare (sampleRate, fadeLength);
    inputMeter.snap (0.0f);
    inputMeter.setTimeConstant (followerTimeConstantSeconds, rate);
    ampLevel.setTimeConstant (followerTimeConstantSeconds, rate);
    ampLevel.snap (parameters.isOn (HostIndex::ampOn) ? ampLevelRest : 0.0f);
    clipLight.prepare (blockSize, rate);

    for (int slot = 0; slot < numModules; ++slot)
        module ((ModuleSlot) slot).setSampleRate (rate);
    for (int slot = 0; slot < numModules; ++slot)
        module ((ModuleSlot) slot).setMaxBlockSize (blockSize, grew);
}

void SignalChain::markPrepared() noexcept
{
    prepared.store (true, std::memory_order_release);
}

void SignalChain::feedModule (ModuleSlot slot)
{
    router.feedModule (destinationOf (slot), module (slot),
                       [this] (int index) { return parameters.value (index); });
}

void SignalChain::syncModule (ModuleSlot slot, const juce::String* impulsePath)
{
    auto& m = module (slot);
    m.reset();
    feedModule (slot);
    if (impulsePath != nullptr)
        irLoader.setTextParameter (0, *impulsePath); // the path last given to the system
    m.commitParameters();
}

void SignalChain::synchronise (const juce::String& impulsePath)
{
    bypassOn = parameters.isOn (HostIndex::onBypass);
    bypassMix.snap (bypassOn ? 1.0f : 0.0f);
    inputGain.snap (levelGainRange * parameters.value (HostIndex::inputVolume));
    routing.reset();
    inputMeter.snap (0.0f);

    syncModule (ModuleSlot::gate);

    const int type = parameters.choice (HostIndex::ampType);
    amplifierSwitch.snap (type);
    // Only the model in use warms up here (the slow part of a prepare or a restore); the
    // others take the values now and warm up on the worker when they are chosen.
    for (int i = 0; i < numAmplifiers; ++i)
        if (i == type)
            syncModule (amplifierSlot (i));
        else
            feedModule (amplifierSlot (i));

    syncModule (ModuleSlot::cabinet);
    syncModule (ModuleSlot::impulseLoader, &impulsePath);

    outputGain.snap (levelGainRange * parameters.value (HostIndex::outputVolume));
    clipLight.reset();

    syncModule (ModuleSlot::outputFilter);
    syncModule (ModuleSlot::limiter);

    setModulesSynced (true);
}

//== Routing ===============================================================================

void SignalChain::sendValue (int hostIndex) const
{
    router.sendValue (hostIndex, parameters.value (hostIndex));
}

unsigned SignalChain::sendChanged (int hostIndex)
{
    if (!areModulesSynced())
        return routeFlagNone;
    if (hostIndex == HostIndex::ampType)
    {
        switchAmpType();
        return routeFlagNone;
    }
    return router.sendChanged (hostIndex, amplifierSwitch.getActiveModels());
}

void SignalChain::forwardToActiveAmp (int amplifierParameter)
{
    const unsigned mask = amplifierSwitch.getActiveModels();
    for (int i = 0; i < numAmplifiers; ++i)
        if ((mask & (1u << i)) != 0)
            module (amplifierSlot (i)).parameterChanged (amplifierParameter);
}

void SignalChain::switchAmpType()
{
    // The audio thread owns the amplifiers: it takes the request over at its next block.
    if (isPrepared())
        amplifierSwitch.request (parameters.choice (HostIndex::ampType));
}

void SignalChain::setImpulsePath (const juce::String& path)
{
    irLoader.setTextParameter (0, path);
}

void SignalChain::reloadImpulse()
{
    irLoader.textParameterChanged (0);
}

void SignalChain::refreshCabinet()
{
    cabinet.update();
    setModulesSynced (true);
}

float SignalChain::getAmpLevel() const noexcept
{
    const float level = ampLevel.get();
    if (level > 1.0f)
        return 1.0f;
    if (parameters.isOn (HostIndex::ampOn) && level < ampLevelRest)
        return ampLevelRest;
    if (level < 0.0f)
        return 0.0f;
    return level;
}

//== Audio =================================================================================

void SignalChain::process (juce::AudioBuffer<float>& buffer, const HostBlock& host)
{
    juce::ScopedNoDenormals noDenormals;
    const int numChannels = buffer.getNumChannels();
    Block b{ buffer,
             buffer.getNumSamples(),
             std::min (host.numInputs, numChannels),
             std::min (host.numOutputs, numChannels),
             numChannels > 0 ? buffer.getWritePointer (0) : nullptr,
             numChannels > 1 ? buffer.getWritePointer (1) : nullptr,
             false };
    b.twoOutputs = b.numOutputs > 1 && b.right != nullptr;

    clearOutputsWithoutInput (b);
    if (!isPrepared() || numChannels == 0)
        return; // before preparation the input passes untouched
    if (host.suspended)
        return silenceOutputs (b);
    growForLongBlock (b.numSamples);
    readOnOffSwitch();
    if (passWhileSwitchedOff (b))
        return;
    if (host.nonRealtime)
        finishImpulseWork(); // before the routing reads the impulse's channel count
    selectInputAndGate (b);
    applyInputGainAndMeter (b);
    runAmplifier (b, host.nonRealtime);
    followAmplifierLevel (b);
    goStereoForCabinet (b);
    runCabinet (b);
    runImpulseAndOutputFilter (b);
    mixOnOffAndOutputGain (b);
    updateClipLight();
    runLimiter (b);
    mixRightOutput (b);
    settleSilence (b);
}

template <typename Module>
void SignalChain::runModule (Module& m, Block& b, bool stereo) noexcept
{
    if (stereo)
        m.processStereo (b.left, b.right, b.numSamples);
    else
        m.processMono (b.left, b.numSamples);
}

void SignalChain::clearOutputsWithoutInput (Block& b) noexcept
{
    for (int ch = b.numInputs; ch < b.numOutputs; ++ch)
        b.buffer.clear (ch, 0, b.numSamples);
}

void SignalChain::silenceOutputs (Block& b) noexcept
{
    for (int ch = 0; ch < b.numOutputs; ++ch)
        b.buffer.clear (ch, 0, b.numSamples);
}

void SignalChain::growForLongBlock (int numSamples)
{
    // The one allocation the audio thread may make: a host sent more than it announced.
    if (numSamples <= maxBlockSize)
        return;
    maxBlockSize = numSamples;
    dryLeft.ensure (numSamples);
    dryRight.ensure (numSamples);
    amplifierSwitch.growBuffers (numSamples);
}

void SignalChain::readOnOffSwitch() noexcept
{
    bypassOn = parameters.isOn (HostIndex::onBypass);
}

bool SignalChain::passWhileSwitchedOff (Block& b) noexcept
{
    if (bypassOn)
        return false;
    if (bypassMix.getCurrent() > mixFloor)
    {
        // Still fading to the dry signal: the meter falls as if the input had stopped.
        inputMeter.fall (b.numSamples);
        return false;
    }
    // Faded out: no module runs, the raw input passes (a mono input on every output).
    inputMeter.snap (0.0f);
    clipLight.reset();
    if (b.numInputs == 1 && b.numOutputs > 1)
        for (int ch = 1; ch < std::min (b.numOutputs, b.buffer.getNumChannels()); ++ch)
            b.buffer.copyFrom (ch, 0, b.buffer, 0, 0, b.numSamples);
    return true;
}

void SignalChain::selectInputAndGate (Block& b) noexcept
{
    const int n = b.numSamples;
    // Input-channel selection and where the chain turns stereo, ramped when they change.
    const bool stereoInput = b.numInputs >= 2 && b.right != nullptr;
    const int mode = parameters.choice (HostIndex::inputChannel);
    routing.setTarget (ChannelRouting::sourceFor (mode),
                       ChannelRouting::widthFor (mode, stereoInput, b.twoOutputs,
                                                 parameters.isOn (HostIndex::stereoCabIrOn),
                                                 irLoader.getNumImpulseChannels() >= 2));
    routing.selectSource (b.left, stereoInput ? b.right : nullptr, n);
    b.stereo = routing.isStereoAt (ChannelRouting::Width::fromInput);

    std::copy (b.left, b.left + n, dryLeft.get());
    const float* dryRightSource = b.stereo ? b.right : b.left;
    std::copy (dryRightSource, dryRightSource + n, dryRight.get());
    runModule (gate, b, b.stereo);
}

void SignalChain::applyInputGainAndMeter (Block& b) noexcept
{
    inputGain.setTarget (levelGainRange * parameters.value (HostIndex::inputVolume));
    if (inputGain.isRamping())
    {
        for (int i = 0; i < b.numSamples; ++i)
        {
            const float g = inputGain.next();
            b.left[i] *= g;
            if (b.twoOutputs)
                b.right[i] = b.stereo ? b.right[i] * g : 0.0f;
        }
    }
    else
    {
        // Settled: the same products with the gain held, in loops the compiler vectorises.
        const float g = inputGain.getCurrent();
        for (int i = 0; i < b.numSamples; ++i)
            b.left[i] *= g;
        if (b.twoOutputs && b.stereo)
            for (int i = 0; i < b.numSamples; ++i)
                b.right[i] *= g;
        else if (b.twoOutputs)
            std::fill (b.right, b.right + b.numSamples, 0.0f);
    }
    inputMeter.follow (b.left, b.stereo && b.twoOutputs ? b.right : nullptr, b.numSamples);
}

void SignalChain::runAmplifier (Block& b, bool nonRealtime) noexcept
{
    ampA.setNonRealtime (nonRealtime);
    ampB.setNonRealtime (nonRealtime);
    ampC.setNonRealtime (nonRealtime);
    amplifierSwitch.process (b.left, b.right, b.stereo, b.numSamples, nonRealtime);
}

void SignalChain::finishImpulseWork()
{
    // Offline the render may wait, as the amplifier switch does: a cabinet, microphone or
    // impulse change is then heard from the block that asked for it, the same on every bounce,
    // not whenever the worker happened to finish.
    cabinet.finishPendingRebuild();
    irLoader.finishPendingLoad();
}

void SignalChain::followAmplifierLevel (Block& b) noexcept
{
    if (parameters.isOn (HostIndex::ampOn))
        ampLevel.follow (b.left, b.stereo ? b.right : nullptr, b.numSamples);
    else if (ampLevel.get() > 0.0f)
        ampLevel.fall (b.numSamples);
}

void SignalChain::goStereoForCabinet (Block& b) noexcept
{
    b.stereoOut = b.stereo;
    if (!b.stereoOut && routing.isStereoAt (ChannelRouting::Width::fromCabinet))
    {
        std::copy (b.left, b.left + b.numSamples, b.right);
        b.stereoOut = true;
    }
}

void SignalChain::runCabinet (Block& b) noexcept
{
    // With both sides off the cabinet does not run at all.
    if (parameters.isOn (HostIndex::cabOnA) || parameters.isOn (HostIndex::cabOnB))
        runModule (cabinet, b, b.stereoOut);
}

void SignalChain::runImpulseAndOutputFilter (Block& b) noexcept
{
    if (!b.stereoOut && routing.isStereoAt (ChannelRouting::Width::fromLoader))
    {
        std::copy (b.left, b.left + b.numSamples, b.right);
        b.stereoOut = true;
    }
    runModule (irLoader, b, b.stereoOut);
    runModule (outputFilter, b, b.stereoOut);
}

void SignalChain::mixOnOffAndOutputGain (Block& b) noexcept
{
    bypassMix.setTarget (bypassOn ? 1.0f : 0.0f);
    outputGain.setTarget (levelGainRange * parameters.value (HostIndex::outputVolume));
    const float* dl = dryLeft.get();
    const float* dr = dryRight.get();
    if (!bypassMix.isRamping() && !outputGain.isRamping())
    {
        // Settled: the ramps' held values, channel by channel, in loops the compiler vectorises.
        float mix = bypassMix.getCurrent();
        if (mix < mixFloor)
            mix = 0.0f;
        const float g = outputGain.getCurrent();
        bool clipped = mixSettled (b.left, dl, b.numSamples, mix, g);
        if (b.stereoOut)
            clipped = mixSettled (b.right, dr, b.numSamples, mix, g) || clipped;
        if (clipped)
            clipLight.clipped();
        return;
    }
    bool clipped = false;
    for (int i = 0; i < b.numSamples; ++i)
    {
        float mix = bypassMix.next();
        if (mix < mixFloor)
            mix = 0.0f;
        const float g = outputGain.next();
        b.left[i] = (1.0f - mix) * dl[i] + (g * b.left[i]) * mix;
        clipped = clipped || std::abs (b.left[i]) > 1.0f;
        if (b.stereoOut)
        {
            b.right[i] = (1.0f - mix) * dr[i] + (g * b.right[i]) * mix;
            clipped = clipped || std::abs (b.right[i]) > 1.0f;
        }
    }
    if (clipped)
        clipLight.clipped();
}

void SignalChain::updateClipLight() noexcept
{
    clipLight.update (parameters.isOn (HostIndex::limiterOn));
}

void SignalChain::runLimiter (Block& b) noexcept
{
    runModule (limiter, b, b.stereoOut);
}

void SignalChain::mixRightOutput (Block& b) noexcept
{
    if (b.twoOutputs)
        routing.mixRightOutput (b.left, b.right, b.numSamples);
}

void SignalChain::settleSilence (Block& b) noexcept
{
    // A mono input's right copy holds the left's samples: one scan tells.
    silenceGate.process (b.buffer.getArrayOfWritePointers(), b.numOutputs, dryLeft.get(),
                         b.stereo ? dryRight.get() : nullptr, b.numSamples);
}
