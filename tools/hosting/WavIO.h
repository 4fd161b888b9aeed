// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

struct WavData
{
    juce::AudioBuffer<float> audio;
    double sampleRate = 0.0;
};

/** Reads a WAV file; returns false with a one-line reason on failure. */
bool readWav (const juce::File& file, WavData& out, juce::String& error);

/** Writes 32-bit float WAV through writeFile; returns false with a reason on failure. */
bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate,
               juce::String& error);

/** Writes bytes as OutputFile does: a regular file (also one a link names) is replaced whole, a
    FIFO or character device (/dev/null, a pipe) is written as a stream, anything else is
    refused. Returns false with a reason on failure. */
bool writeFile (const juce::File& file, const void* data, size_t size, juce::String& error);
