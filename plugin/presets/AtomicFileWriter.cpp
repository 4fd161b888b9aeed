// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/presets/AtomicFileWriter.h"

#include "dsp/common/OutputFile.h"

namespace
{
// Builds every error message of this file as the target's quoted full path, a colon, then the
// reason.
juce::Result failure (const juce::File& target, const juce::String& reason)
{
    return juce::Result::fail ("\"" + target.getFullPathName() + "\": " + reason);
}

// A missing folder is made; one that is missing behind a link is not (OutputFile refuses it).
juce::Result prepareFolder (const juce::File& target)
{
    // A target with no file name is refused before any folder is created.
    if (target.getFileName().isEmpty())
        return failure (target, "no file name");
    const auto folder = target.getParentDirectory();
    if (!folder.isDirectory())
    {
        // Only reached when the parent is not an existing directory; an error from creating it is
        // returned as this writer's failure.
        const auto created = folder.createDirectory();
        if (created.failed())
            return failure (target, created.getErrorMessage());
    }
    return juce::Result::ok();
}

// An empty problem text means the write succeeded; any other text becomes the failure reason.
juce::Result toResult (const juce::File& target, const std::string& problem)
{
    return problem.empty() ? juce::Result::ok() : failure (target, juce::String::fromUTF8 (problem.c_str()));
}
} // namespace

namespace AtomicFileWriter
{
juce::Result write (const juce::File& target, const void* data, size_t size)
{
    if (const auto prepared = prepareFolder (target); prepared.failed())
        return prepared;
    return toResult (target, OutputFile::write (target.getFullPathName().toRawUTF8(), data, size));
}

juce::Result writeNew (const juce::File& target, const void* data, size_t size, bool& alreadyExists)
{
    // Reset first so that a folder failure leaves it false, not stale from the caller.
    alreadyExists = false;
    if (const auto prepared = prepareFolder (target); prepared.failed())
        return prepared;
    return toResult (target,
                     OutputFile::create (target.getFullPathName().toRawUTF8(), data, size, alreadyExists));
}

juce::Result write (const juce::File& target, const juce::String& text)
{
    // Writes the text's UTF-8 bytes without a terminating zero.
    return write (target, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

juce::Result writeXml (const juce::File& target, const juce::XmlElement& document)
{
    // Serialises with JUCE's default text format, then writes it like any other text.
    return write (target, document.toString (juce::XmlElement::TextFormat()));
}
} // namespace AtomicFileWriter
