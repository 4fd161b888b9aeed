#pragma once

#include <juce_core/juce_core.h>

// A small WAV file for tests and tools that need impulse files on disk: 16-bit PCM, mono,
// 48 kHz, a click on the first sample.
namespace desktop
{
inline juce::MemoryBlock tinyWav (int frames = 8)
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
        out.writeShort ((short) (i == 0 ? 16384 : 0));
    return out.getMemoryBlock();
}
} // namespace desktop
