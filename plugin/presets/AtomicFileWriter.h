// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>

// Writes preset and settings files through OutputFile: a file is either replaced whole or left
// as it was (the bytes go to a hidden temporary file beside it, renamed over it); a link is
// written through to its target, which is replaced the same way; a FIFO or character device
// is written as a stream; a folder or anything else is refused. A failure names the file and
// the reason.
namespace AtomicFileWriter
{
/** Creates the parent folder when missing. */
juce::Result write (const juce::File& target, const void* data, size_t size);

/** Like write, but never replaces anything that stands at the path (a link or FIFO included),
    not even a file that appears while writing: then nothing is written, alreadyExists is set
    and the result is ok. */
juce::Result writeNew (const juce::File& target, const void* data, size_t size, bool& alreadyExists);
juce::Result write (const juce::File& target, const juce::String& text);

/** An XML document in the default text format (declaration, UTF-8, CRLF). */
juce::Result writeXml (const juce::File& target, const juce::XmlElement& document);
} // namespace AtomicFileWriter
