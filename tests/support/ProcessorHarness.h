// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plugin/PluginProcessor.h"
#include "plugin/SignalChain.h"

#include <vector>

// Drives a processor the way a host does: bus layout, prepare, parameter changes through
// the host path, blocks under the callback lock.
struct ProcessorHarness
{
    explicit ProcessorHarness (int inputChannels = 2, int outputChannels = 2)
    {
        setLayout (inputChannels, outputChannels);
    }

    bool setLayout (int ins, int outs)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (ins));
        layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (outs));
        return processor.setBusesLayout (layout);
    }

    void prepare (double rate, int blockSize)
    {
        sampleRate = rate;
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
    }

    void set (int hostIndex, float value)
    {
        processor.getHostParameter (hostIndex).setValueNotifyingHost (value);
    }

    /** Both cabinet sides off: the processor skips the cabinet, so the chain's own gains,
        fades and routing show sample by sample. */
    void switchCabinetOff()
    {
        set (HostIndex::cabOnA, 0.0f);
        set (HostIndex::cabOnB, 0.0f);
    }

    void setChoice (int hostIndex, int choice)
    {
        auto& p = processor.getHostParameter (hostIndex);
        set (hostIndex, p.convertTo0to1 ((float) choice));
    }

    /** Processes one block in place. */
    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        const juce::ScopedLock lock (processor.getCallbackLock());
        processor.processBlock (buffer, midi);
    }

    /** A buffer of the processor's channel count filled with a constant per channel. */
    juce::AudioBuffer<float> constant (int numSamples, float left, float right = 0.0f) const
    {
        const int channels =
            std::max (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
        juce::AudioBuffer<float> b (channels, numSamples);
        b.clear();
        for (int i = 0; i < numSamples; ++i)
        {
            b.setSample (0, i, left);
            if (channels > 1 && processor.getTotalNumInputChannels() > 1)
                b.setSample (1, i, right);
        }
        return b;
    }

    DrivemodellerCellaroAudioProcessor processor;
    double sampleRate = 48000.0;
};

/** A harness whose amplifier and cabinet are switched off, so that with the other modules
    at their defaults the chain passes audio through unchanged. */
struct PassThroughHarness : ProcessorHarness
{
    explicit PassThroughHarness (int inputChannels = 2, int outputChannels = 2)
        : ProcessorHarness (inputChannels, outputChannels)
    {
        set (HostIndex::ampOn, 0.0f);
        switchCabinetOff();
    }
};
