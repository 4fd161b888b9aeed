// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>

// Small WAV files for tests and tools that need impulse files on disk: 16-bit PCM, mono,
// 48 kHz.
namespace desktop
{
/** One sample of an impulse that is not zero: its frame and its level (-1..1). */
struct WavTap
{
    int frame;
    float level;
};

/** frames samples, silent but for the taps. */
inline juce::MemoryBlock tapWav (int frames, std::initializer_list<WavTap> taps)
{
    juce::MemoryOutputStream out;
    const int dataBytes = frames * 2;
    out.write ("RIFF", 4);
    out.writeInt (36 + dataBytes);
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (1); // PCM
    out.writeShort (1); // mono
    out.writeInt (48000);
    out.writeInt (96000);
    out.writeShort (2);
    out.writeShort (16);
    out.write ("data", 4);
    out.writeInt (dataBytes);
    for (int i = 0; i < frames; ++i)
    {
        float level = 0.0f;
        for (const auto& tap : taps)
            if (tap.frame == i)
                level = tap.level;
        out.writeShort ((short) juce::roundToInt (juce::jlimit (-1.0f, 1.0f, level) * 32767.0f));
    }
    return out.getMemoryBlock();
}

/** A click on the first sample, at half scale. */
inline juce::MemoryBlock tinyWav (int frames = 8)
{
    return tapWav (frames, { { 0, 0.5f } });
}
} // namespace desktop
