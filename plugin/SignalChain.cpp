#include "plugin/SignalChain.h"

#include "dsp/common/FadeLength.h"

#include <algorithm>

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

enum InputChannelMode
{
    inputLeft = 0,
    inputRight = 1,
    inputSum = 2,
    inputStereo = 3
};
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

void SignalChain::syncModule (ModuleSlot slot, const juce::String* impulsePath)
{
    auto& m = module (slot);
    m.reset();
    router.feedModule (destinationOf (slot), m, [this] (int index) { return parameters.value (index); });
    if (impulsePath != nullptr)
        irLoader.setTextParameter (0, *impulsePath); // the path last given to the system
    m.commitParameters();
}

void SignalChain::synchronise (bool force, const juce::String& impulsePath)
{
    bypassOn = parameters.isOn (HostIndex::onBypass);
    bypassMix.snap (bypassOn ? 1.0f : 0.0f);
    inputGain.snap (levelGainRange * parameters.value (HostIndex::inputVolume));
    inputMeter.snap (0.0f);

    syncModule (ModuleSlot::gate);

    const int type = parameters.choice (HostIndex::ampType);
    amplifierSwitch.snap (type);
    for (int i = 0; i < numAmplifiers; ++i)
        if (force || i == type)
            syncModule (amplifierSlot (i));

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
    const int mode = parameters.choice (HostIndex::inputChannel);
    if (b.numInputs >= 2 && b.right != nullptr)
    {
        if (mode == inputRight)
            std::copy (b.right, b.right + n, b.left);
        else if (mode == inputSum)
            for (int i = 0; i < n; ++i)
                b.left[i] = (b.left[i] + b.right[i]) * 0.5f;
        else if (mode == inputStereo)
            b.stereo = true;
    }
    else if (mode == inputRight)
    {
        std::fill (b.left, b.left + n, 0.0f);
    }

    std::copy (b.left, b.left + n, dryLeft.get());
    const float* dryRightSource = b.stereo ? b.right : b.left;
    std::copy (dryRightSource, dryRightSource + n, dryRight.get());
    runModule (gate, b, b.stereo);
}

void SignalChain::applyInputGainAndMeter (Block& b) noexcept
{
    inputGain.setTarget (levelGainRange * parameters.value (HostIndex::inputVolume));
    for (int i = 0; i < b.numSamples; ++i)
    {
        const float g = inputGain.next();
        b.left[i] *= g;
        if (b.twoOutputs)
            b.right[i] = b.stereo ? b.right[i] * g : 0.0f;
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
    if (!b.stereoOut && b.twoOutputs && parameters.isOn (HostIndex::stereoCabIrOn))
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
    if (!b.stereoOut && b.twoOutputs && irLoader.getNumImpulseChannels() >= 2)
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
    if (!b.stereoOut && b.twoOutputs)
        std::copy (b.left, b.left + b.numSamples, b.right);
}
