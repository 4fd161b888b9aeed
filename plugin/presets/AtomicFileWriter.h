#pragma once

#include <juce_core/juce_core.h>

// Writes a file so that it is either replaced whole or left as it was: the bytes go to a
// hidden temporary file in the same folder, which is then renamed over the target. A failure
// names the file and the reason, and removes the temporary file.
namespace AtomicFileWriter
{
/** Creates the parent folder when missing. */
juce::Result write (const juce::File& target, const void* data, size_t size);

/** Like write, but never replaces an existing file, not even one that appears while writing:
    then nothing is written, alreadyExists is set and the result is ok. */
juce::Result writeNew (const juce::File& target, const void* data, size_t size, bool& alreadyExists);
juce::Result write (const juce::File& target, const juce::String& text);

/** An XML document in the default text format (declaration, UTF-8, CRLF). */
juce::Result writeXml (const juce::File& target, const juce::XmlElement& document);
} // namespace AtomicFileWriter
