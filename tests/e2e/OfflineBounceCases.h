// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/e2e/RenderHash.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

// What the offline-bounce tests of both formats share: the automated parameters, the cases,
// the user impulse that the resampling switch acts on, and how two renders are compared.

namespace offlinebounce
{
constexpr double rate = 48000.0;
constexpr int block = 256;
constexpr int renders = 5;
// The convolution's crossfade at 48 kHz, and the blocks it may straddle.
constexpr int crossfadeSamples = 2048 + block;

struct Automation
{
    const char* parameter;
    float from, to;        // normalised
    bool needsImpulseFile; // the value acts on a loaded impulse only
};

inline constexpr Automation automations[] = {
    { "cabTypeA", 0.0f, 1.0f, false }, { "micTypeB", 0.0f, 1.0f, false },
    { "micAxisA", 0.0f, 0.8f, false }, { "autoIrResampleOn", 0.0f, 1.0f, true },
    { "cabOnA", 1.0f, 0.0f, false },
};

/** One bounce: its output and the output's hash. */
struct Render
{
    juce::AudioBuffer<float> output;
    std::uint64_t hash = 0;
};

/** An automation and the block before which it moves (0: before the first). */
struct BounceCase
{
    int automation; // index into automations
    int changeBlock;
};

/** The test's name for a case: the format, the parameter and the sample of the change. */
inline std::string caseName (const char* format, const BounceCase& c)
{
    return std::string (format) + "_" + automations[c.automation].parameter + "_at_"
           + std::to_string (c.changeBlock * block);
}

/** A decaying stereo impulse at 44.1 kHz, so that resampling to 48 kHz changes it. */
inline juce::File impulseFile()
{
    static const juce::File file = []
    {
        auto f = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("cellaro-offline-impulse.wav");
        f.deleteFile();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (f), 44100.0, 2, 24, {}, 0));
        juce::AudioBuffer<float> taps (2, 3000);
        juce::Random random (7);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < taps.getNumSamples(); ++i)
                taps.setSample (ch, i, (random.nextFloat() - 0.5f) * std::exp (-(float) i / 400.0f));
        writer->writeFromAudioSampleBuffer (taps, 0, taps.getNumSamples());
        return f;
    }();
    return file;
}

/** Points every channel's impulse path in a state document at file. */
inline void setImpulsePaths (juce::XmlElement& document, const juce::File& file)
{
    std::function<void (juce::XmlElement&)> setPaths = [&] (juce::XmlElement& e)
    {
        for (auto* child : e.getChildIterator())
        {
            if (child->getStringAttribute ("property") == "irPathText")
            {
                child->deleteAllTextElements();
                child->addTextElement (file.getFullPathName());
            }
            else
            {
                setPaths (*child);
            }
        }
    };
    setPaths (document);
}

/** The last sample at which a and b differ in any channel (-1: none). */
inline int lastDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    int last = -1;
    for (int ch = 0; ch < std::min (a.getNumChannels(), b.getNumChannels()); ++ch)
        for (int i = 0; i < std::min (a.getNumSamples(), b.getNumSamples()); ++i)
            if (a.getSample (ch, i) != b.getSample (ch, i))
                last = std::max (last, i);
    return last;
}
} // namespace offlinebounce
