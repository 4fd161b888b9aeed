// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** Any text wrapped as a host state blob the way copyXmlToBinary wraps a document: "VC2!", the
    text's length, the text and a terminating zero. */
inline juce::MemoryBlock wrapAsStateBlob (const std::string& text)
{
    juce::MemoryBlock blob;
    juce::MemoryOutputStream out (blob, false);
    out.writeInt (0x21324356); // "VC2!" read as a little-endian number
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    out.flush();
    return blob;
}
