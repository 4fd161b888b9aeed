// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/hosting/WavIO.h"

#include "dsp/common/OutputFile.h"

bool readWav (const juce::File& file, WavData& out, juce::String& error)
{
    if (!file.existsAsFile())
    {
        error = "no such file: " + file.getFullPathName();
        return false;
    }
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
    {
        error = "not a readable WAV file: " + file.getFullPathName();
        return false;
    }
    if (reader->numChannels < 1 || reader->numChannels > 2)
    {
        error = "unsupported channel count " + juce::String (reader->numChannels) + " (mono or stereo only)";
        return false;
    }
    // Accepts 8 kHz to 384 kHz inclusive.
    if (reader->sampleRate < 8000.0 || reader->sampleRate > 384000.0)
    {
        error = "unsupported sample rate " + juce::String (reader->sampleRate);
        return false;
    }
    // 384000 × 600 = 230,400,000 samples, which also keeps the length within the int that setSize
    // and read take below.
    constexpr juce::int64 maxSamples = (juce::int64) 384000 * 600; // ten minutes at the highest rate
    // An empty file is refused as well as an over-long one.
    if (reader->lengthInSamples <= 0 || reader->lengthInSamples > maxSamples)
    {
        error = "unsupported length of " + juce::String (reader->lengthInSamples) + " samples";
        return false;
    }
    out.sampleRate = reader->sampleRate;
    out.audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    // Reads the whole file from its first sample into the buffer, taking both of the reader's
    // channels where there are two.
    if (!reader->read (&out.audio, 0, (int) reader->lengthInSamples, 0, true, true))
    {
        error = "could not read the samples of " + file.getFullPathName();
        return false;
    }
    return true;
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate,
               juce::String& error)
{
    // Built whole in memory: the header's sizes are written last, which needs a seekable
    // stream, and the file may be a pipe or /dev/null.
    juce::MemoryBlock bytes;
    {
        // The stream writes into bytes; the writer takes it over once created.
        auto* stream = new juce::MemoryOutputStream (bytes, false);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream, sampleRate, (unsigned) audio.getNumChannels(), 32, {}, 0));
        if (writer == nullptr)
        {
            // No writer was created, so the stream was not handed over and is deleted here.
            delete stream;
            error = "cannot create a WAV writer for " + file.getFullPathName();
            return false;
        }
        if (!writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
        {
            error = "cannot encode the WAV data for " + file.getFullPathName();
            return false;
        }
    }
    // The inner scope has ended, destroying the writer, which finishes the header and the data in
    // bytes before they go to the file.
    return writeFile (file, bytes.getData(), bytes.getSize(), error);
}

bool writeFile (const juce::File& file, const void* data, size_t size, juce::String& error)
{
    // OutputFile::write returns an empty string on success and a reason otherwise.
    const auto problem = OutputFile::write (file.getFullPathName().toRawUTF8(), data, size);
    if (problem.empty())
        return true;
    error = "cannot write " + file.getFullPathName() + ": " + juce::String::fromUTF8 (problem.c_str());
    return false;
}
