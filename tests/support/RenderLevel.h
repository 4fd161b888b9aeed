// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

// How loud a processor plays a test tone: for tests that check a change reaches the sound.
namespace testsignal
{
/** The level in dB (RMS of both channels) of a 220 Hz sine at -14 dBFS rendered through the
    processor at 48 kHz in blocks of 256, measured over the last half of about a quarter second:
    by then a fade that a load or an unload started is over. Renders on the calling thread. */
inline float renderedToneLevelDb (juce::AudioProcessor& processor)
{
    constexpr int blockSize = 256, blocks = 48;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    double sum = 0.0;
    long count = 0;
    for (int b = 0; b < blocks; ++b)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const auto t = (double) (b * blockSize + i) / 48000.0;
            const auto v = (float) (0.2 * std::sin (juce::MathConstants<double>::twoPi * 220.0 * t));
            buffer.setSample (0, i, v);
            buffer.setSample (1, i, v);
        }
        processor.processBlock (buffer, midi);
        if (b < blocks / 2)
            continue;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                sum += (double) buffer.getSample (ch, i) * buffer.getSample (ch, i);
        count += 2 * blockSize;
    }
    return (float) (10.0 * std::log10 (sum / (double) count + 1.0e-20));
}
} // namespace testsignal
