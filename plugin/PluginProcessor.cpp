#include "plugin/PluginProcessor.h"

#include "dsp/common/FadeLength.h"

#include <algorithm>
#include <cmath>

namespace
{
// Level followers and fade weights snap to zero below these, keeping denormals out.
constexpr float meterFloor = 2.0e-8f;
constexpr float mixFloor = 1.0e-15f;
// The post-amplifier follower rests here while the amplifier is on.
constexpr float ampLevelRest = 0.2f;
// Level followers fall with a time constant of 0.2 s.
constexpr float meterTimeConstantSeconds = 0.2f;

enum InputChannelMode
{
    inputLeft = 0,
    inputRight = 1,
    inputSum = 2,
    inputStereo = 3
};

ChannelRouting::Source inputSource (int mode) noexcept
{
    if (mode == inputRight)
        return ChannelRouting::Source::right;
    if (mode == inputSum)
        return ChannelRouting::Source::sum;
    return ChannelRouting::Source::left;
}
} // namespace

// Stereo from the input when it is stereo and "inputChannel" says so; otherwise, with two
// outputs, from the cabinet with "stereoCabIrOn", or from the loader with a stereo impulse.
ChannelRouting::Width DrivemodellerCellaroAudioProcessor::stereoWidth (bool stereoInput, bool twoOuts,
                                                                       bool stereoImpulse) const noexcept
{
    using Width = ChannelRouting::Width;
    if (stereoInput && hostChoice (HostIndex::inputChannel) == inputStereo)
        return Width::fromInput;
    if (twoOuts && hostSwitch (HostIndex::stereoCabIrOn))
        return Width::fromCabinet;
    if (twoOuts && stereoImpulse)
        return Width::fromLoader;
    return Width::mono;
}

DrivemodellerCellaroAudioProcessor::DrivemodellerCellaroAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , router (ModuleSet{ &gate, { &ampA, &ampB, &ampC }, &cabinet, &irLoader, &outputFilter, &limiter })
    , amplifierSwitch ({ &ampA, &ampB, &ampC }, worker)
{
    irLoader.setBackgroundWorker (&worker);
    cabinet.setBackgroundWorker (&worker);
    createParameters();
    staticParameterFlags.push_back (
        std::make_unique<StaticParameterFlag> ("inputChannel", true, HostIndex::inputChannel));
    textParameterInfos.push_back (TextParameterInfo{ 0, "irPathText", "" });
    flags.clearAll();
    initialisePrograms();
}

DrivemodellerCellaroAudioProcessor::~DrivemodellerCellaroAudioProcessor()
{
    for (auto* p : hostParameters)
        if (p != nullptr)
            p->removeListener (this);
}

const juce::String DrivemodellerCellaroAudioProcessor::getName() const
{
    return "Drivemodeller Cellaro";
}

bool DrivemodellerCellaroAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    if (in.isDisabled() || out.isDisabled())
        return false;
    if (out == juce::AudioChannelSet::mono())
        return in == juce::AudioChannelSet::mono();
    if (out == juce::AudioChannelSet::stereo())
        return in == juce::AudioChannelSet::mono() || in == juce::AudioChannelSet::stereo();
    return false;
}

juce::AudioProcessorEditor* DrivemodellerCellaroAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

int DrivemodellerCellaroAudioProcessor::hostChoice (int index) const noexcept
{
    if (auto* choice = choiceParameters[(size_t) index])
        return choice->getIndex();
    return 0;
}

ModuleModel& DrivemodellerCellaroAudioProcessor::amplifier (int index) noexcept
{
    if (index == 1)
        return ampB;
    if (index == 2)
        return ampC;
    return ampA;
}

float DrivemodellerCellaroAudioProcessor::getAmpLevel() const noexcept
{
    const float level = ampLevel.load (std::memory_order_relaxed);
    if (level > 1.0f)
        return 1.0f;
    if (hostSwitch (HostIndex::ampOn) && level < ampLevelRest)
        return ampLevelRest;
    if (level < 0.0f)
        return 0.0f;
    return level;
}

void DrivemodellerCellaroAudioProcessor::growWorkBuffers (int numSamples)
{
    dryLeft.ensure (numSamples);
    dryRight.ensure (numSamples);
    amplifierSwitch.growBuffers (numSamples);
}

void DrivemodellerCellaroAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const int blockSize = std::max (maximumExpectedSamplesPerBlock, 1);
    const auto rate = (float) sampleRate;

    maxBlockSize = blockSize;
    const bool grew = bufferCapacity < blockSize;
    if (grew)
        bufferCapacity = blockSize;
    // The buffers know their own size: they grow whenever asked for more than they hold,
    // also after a long block grew them behind our back.
    dryLeft.allocate (blockSize, grew);
    dryRight.allocate (blockSize, grew);
    buffersAllocated = true;

    fadeLength = fadeLengthForRate (sampleRate);
    amplifierSwitch.prepare (fadeLength, blockSize, grew);
    fadeStep = 1.0f / (float) fadeLength;
    for (auto* ramp : { &bypassMix, &inputGain, &outputGain })
        ramp->setLength (fadeLength);
    routing.prepare (fadeLength);
    silenceGate.prepare (sampleRate, fadeLength);
    inputMeterLevel.store (0.0f);

    meterDecay = std::exp (-1.0f / (meterTimeConstantSeconds * rate));
    ampLevel.store (hostSwitch (HostIndex::ampOn) ? ampLevelRest : 0.0f);
    ampLevelDecay = meterDecay;
    blockDuration = (float) blockSize / rate;

    std::array<ModuleModel*, 8> modules{ &gate,    &ampA,     &ampB,         &ampC,
                                         &cabinet, &irLoader, &outputFilter, &limiter };
    for (auto* m : modules)
        m->setSampleRate (rate);
    for (auto* m : modules)
        m->setMaxBlockSize (blockSize, grew);

    syncModules (true);
    prepared.store (true);
}

void DrivemodellerCellaroAudioProcessor::releaseResources() {}

void DrivemodellerCellaroAudioProcessor::passThroughSwitchedOff (juce::AudioBuffer<float>& buffer, int numIns,
                                                                 int numOuts, int numSamples) noexcept
{
    inputMeterLevel.store (0.0f, std::memory_order_relaxed);
    timeSinceClip = 1.0f;
    clipIndicator.store (0.0f, std::memory_order_relaxed);
    if (numIns == 1 && numOuts > 1)
        for (int ch = 1; ch < std::min (numOuts, buffer.getNumChannels()); ++ch)
            buffer.copyFrom (ch, 0, buffer, 0, 0, numSamples);
}

void DrivemodellerCellaroAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numChannels = buffer.getNumChannels();
    const int numIns = std::min (getTotalNumInputChannels(), numChannels);
    const int numOuts = std::min (getTotalNumOutputChannels(), numChannels);
    const int n = buffer.getNumSamples();

    for (int ch = numIns; ch < numOuts; ++ch)
        buffer.clear (ch, 0, n);

    if (!prepared.load (std::memory_order_acquire) || numChannels == 0)
        return;

    if (isSuspended())
    {
        for (int ch = 0; ch < numOuts; ++ch)
            buffer.clear (ch, 0, n);
        return;
    }

    if (n > maxBlockSize)
    {
        maxBlockSize = n;
        growWorkBuffers (n);
    }

    bypassOn = hostSwitch (HostIndex::onBypass);
    if (!bypassOn)
    {
        if (bypassMix.getCurrent() > mixFloor)
        {
            float level = inputMeterLevel.load (std::memory_order_relaxed) * std::pow (meterDecay, (float) n);
            inputMeterLevel.store (level < meterFloor ? 0.0f : level, std::memory_order_relaxed);
        }
        else
        {
            passThroughSwitchedOff (buffer, numIns, numOuts, n);
            return;
        }
    }

    float* left = buffer.getWritePointer (0);
    float* right = numChannels > 1 ? buffer.getWritePointer (1) : nullptr;
    const bool twoOuts = numOuts > 1 && right != nullptr;

    // Input-channel selection and where the chain turns stereo, ramped when they change.
    const bool stereoInput = numIns >= 2 && right != nullptr;
    routing.setTarget (inputSource (hostChoice (HostIndex::inputChannel)),
                       stereoWidth (stereoInput, twoOuts, irLoader.getNumImpulseChannels() >= 2));
    routing.selectSource (left, stereoInput ? right : nullptr, n);
    const bool stereo = routing.isStereoAt (ChannelRouting::Width::fromInput);

    std::copy (left, left + n, dryLeft.get());
    std::copy (stereo ? right : left, (stereo ? right : left) + n, dryRight.get());

    if (stereo)
        gate.processStereo (left, right, n);
    else
        gate.processMono (left, n);

    // Input gain and meter.
    inputGain.setTarget (2.0f * hostValue (HostIndex::inputVolume));
    {
        float level = inputMeterLevel.load (std::memory_order_relaxed);
        for (int i = 0; i < n; ++i)
        {
            const float g = inputGain.next();
            left[i] *= g;
            float peak = std::abs (left[i]);
            if (twoOuts)
            {
                if (stereo)
                {
                    right[i] *= g;
                    peak = std::max (peak, std::abs (right[i]));
                }
                else
                {
                    right[i] = 0.0f;
                }
            }
            peak = std::min (2.0f, peak);
            if (peak > level)
                level = peak;
            else if ((level *= meterDecay) < meterFloor)
                level = 0.0f;
        }
        inputMeterLevel.store (level, std::memory_order_relaxed);
    }

    amplifierSwitch.process (left, right, stereo, n);

    // Post-amplifier level follower.
    {
        float level = ampLevel.load (std::memory_order_relaxed);
        if (hostSwitch (HostIndex::ampOn))
        {
            for (int i = 0; i < n; ++i)
            {
                float p = std::abs (left[i]);
                if (stereo)
                    p = std::max (p, std::abs (right[i]));
                p = std::min (1.0f, p);
                if (p > level)
                    level = p;
                else if ((level *= ampLevelDecay) < ampLevelRest)
                    level = ampLevelRest;
            }
        }
        else if (level > 0.0f)
        {
            level *= std::pow (ampLevelDecay, (float) n);
            if (level < meterFloor)
                level = 0.0f;
        }
        ampLevel.store (level, std::memory_order_relaxed);
    }

    // From the cabinet on the chain may turn stereo.
    bool stereoOut = stereo;
    if (!stereoOut && routing.isStereoAt (ChannelRouting::Width::fromCabinet))
    {
        std::copy (left, left + n, right);
        stereoOut = true;
    }

    if (hostSwitch (HostIndex::cabOnA) || hostSwitch (HostIndex::cabOnB))
    {
        if (stereoOut)
            cabinet.processStereo (left, right, n);
        else
            cabinet.processMono (left, n);
    }

    if (!stereoOut && routing.isStereoAt (ChannelRouting::Width::fromLoader))
    {
        std::copy (left, left + n, right);
        stereoOut = true;
    }

    if (stereoOut)
    {
        irLoader.processStereo (left, right, n);
        outputFilter.processStereo (left, right, n);
    }
    else
    {
        irLoader.processMono (left, n);
        outputFilter.processMono (left, n);
    }

    // On/off mix against the dry signal, output gain and clip detection.
    bypassMix.setTarget (bypassOn ? 1.0f : 0.0f);
    outputGain.setTarget (2.0f * hostValue (HostIndex::outputVolume));
    {
        const float* dl = dryLeft.get();
        const float* dr = dryRight.get();
        bool clipped = false;
        for (int i = 0; i < n; ++i)
        {
            float mix = bypassMix.next();
            if (mix < mixFloor)
                mix = 0.0f;
            const float g = outputGain.next();
            left[i] = (1.0f - mix) * dl[i] + (g * left[i]) * mix;
            clipped = clipped || std::abs (left[i]) > 1.0f;
            if (stereoOut)
            {
                right[i] = (1.0f - mix) * dr[i] + (g * right[i]) * mix;
                clipped = clipped || std::abs (right[i]) > 1.0f;
            }
        }
        if (clipped)
            timeSinceClip = 0.0f;
    }

    if (hostSwitch (HostIndex::limiterOn))
    {
        clipIndicator.store (0.0f, std::memory_order_relaxed);
    }
    else if (timeSinceClip < 1.0f)
    {
        timeSinceClip += blockDuration;
        clipIndicator.store (1.0f, std::memory_order_relaxed);
    }
    else
    {
        clipIndicator.store (0.0f, std::memory_order_relaxed);
    }

    if (stereoOut)
        limiter.processStereo (left, right, n);
    else
        limiter.processMono (left, n);
    if (twoOuts)
        routing.mixRightOutput (left, right, n);
    silenceGate.process (buffer.getArrayOfWritePointers(), numOuts, dryLeft.get(), dryRight.get(), n);
}
