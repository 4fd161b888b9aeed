#include "plugin/presets/AtomicFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#if !JUCE_WINDOWS
#include <unistd.h>
#endif

namespace
{
juce::Result failure (const juce::File& target, const juce::String& reason)
{
    return juce::Result::fail ("\"" + target.getFullPathName() + "\": " + reason);
}

juce::String systemReason (int error)
{
    return juce::String (std::strerror (error));
}

// Gives the temporary file the target's name in one step. Without replace, the name is taken
// only while it is free: a hard link on POSIX (the temporary file is removed afterwards), a
// plain rename on Windows, which refuses an existing target.
bool moveIntoPlace (const juce::File& temporary, const juce::File& target, bool replace)
{
    const auto from = temporary.getFullPathName().toRawUTF8();
    const auto to = target.getFullPathName().toRawUTF8();
#if JUCE_WINDOWS
    if (replace)
    {
        errno = EIO;
        return temporary.moveFileTo (target);
    }
    return std::rename (from, to) == 0;
#else
    return replace ? std::rename (from, to) == 0 : ::link (from, to) == 0;
#endif
}
} // namespace

namespace AtomicFileWriter
{
namespace
{
    juce::Result writeFile (const juce::File& target, const void* data, size_t size, bool replace,
                            bool& alreadyExists)
    {
        alreadyExists = false;
        if (target.getFileName().isEmpty())
            return failure (target, "no file name");
        if (target.isDirectory())
            return failure (target, "a folder of that name exists");

        const auto folder = target.getParentDirectory();
        if (!folder.isDirectory())
        {
            const auto created = folder.createDirectory();
            if (created.failed())
                return failure (target, created.getErrorMessage());
        }

        const auto temporary =
            folder.getNonexistentChildFile ("." + target.getFileName() + ".part", "", false);
        {
            juce::FileOutputStream out (temporary);
            if (out.failedToOpen())
                return failure (target, out.getStatus().getErrorMessage());
            const bool written = out.write (data, size);
            out.flush();
            if (!written || out.getStatus().failed())
            {
                const auto reason =
                    out.getStatus().failed() ? out.getStatus().getErrorMessage() : "write failed";
                temporary.deleteFile();
                return failure (target, reason);
            }
        }

        if (!moveIntoPlace (temporary, target, replace))
        {
            const int error = errno;
            temporary.deleteFile();
            if (!replace && (error == EEXIST || target.exists()))
            {
                alreadyExists = true;
                return juce::Result::ok();
            }
            return failure (target, systemReason (error));
        }
        if (!replace)
            temporary.deleteFile();
        return juce::Result::ok();
    }
} // namespace

juce::Result write (const juce::File& target, const void* data, size_t size)
{
    bool existed = false;
    return writeFile (target, data, size, true, existed);
}

juce::Result writeNew (const juce::File& target, const void* data, size_t size, bool& alreadyExists)
{
    return writeFile (target, data, size, false, alreadyExists);
}

juce::Result write (const juce::File& target, const juce::String& text)
{
    return write (target, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

juce::Result writeXml (const juce::File& target, const juce::XmlElement& document)
{
    return write (target, document.toString (juce::XmlElement::TextFormat()));
}
} // namespace AtomicFileWriter
