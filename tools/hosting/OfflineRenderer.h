// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

struct RenderSettings
{
    int blockSize = 512;
    bool varyBlockSizes = false; // block sizes drawn from 1..blockSize with a fixed seed
    int outputChannels = 2;
    /** Called before each block with the position of its first sample (automation). */
    std::function<void (int)> beforeBlock;
};

struct RenderResult
{
    juce::AudioBuffer<float> output;
    double processingSeconds = 0.0;
    double realTimeFactor = 0.0; // audio duration / processing time
};

/** Runs input through a prepared plug-in block by block, pumping the message loop between
    blocks (the plug-in's asynchronous messages run there) outside the timed part. */
RenderResult renderOffline (juce::AudioProcessor& plugin, const juce::AudioBuffer<float>& input,
                            double sampleRate, const RenderSettings& settings);

/** Runs the message loop briefly where this is the message thread: the plug-in's
    asynchronous messages run there, between blocks. */
void pumpMessages();

/** Chooses the bus layout for an input of inputChannels (1 or 2), falling back to stereo in
    and out where the format has one fixed layout, and prepares the plug-in. */
bool preparePlugin (juce::AudioProcessor& plugin, int inputChannels, double sampleRate, int blockSize,
                    juce::String& error);
