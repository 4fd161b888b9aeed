// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

// Writing to a path without destroying what stands there. A regular file (or none) is
// replaced whole or not at all: the bytes go to a temporary file beside it, which is then
// renamed over it, keeping its permissions and owner. A link is followed to the file it
// names, so the link stays and its target is replaced; a link whose target is missing makes
// that target when the target's folder exists, and is refused otherwise (a folder is never
// made at the end of a link). A FIFO or character device is what a user who names one
// means as a stream (/dev/null, a pipe to another program): it is written in place, and a
// FIFO nobody reads is refused at once instead of waited on. Anything else (a folder, block
// device, socket) is refused. Every refusal or failure comes back as a reason.
//
// Plain standard library and the platform's file calls (no JUCE), like RegularFile, so the
// plug-in's and the tools' writers share it. On Windows, where paths are UTF-8 and there
// are no FIFOs, only regular files are written (folders and devices are refused).
class OutputFile
{
public:
    enum class Kind
    {
        missing, // nothing there yet: made new
        regular, // replaced whole
        stream,  // a FIFO or character device: written in place
        refused
    };

    struct Destination
    {
        Kind kind = Kind::refused;
        std::string path;    // where the bytes go, links followed
        std::string problem; // why, when refused
        bool fifo = false;
        unsigned permissions = 0; // of a regular file
        long long owner = -1, group = -1;
    };

    /** Where a write to path would go; nothing is changed. */
    static Destination locate (const char* path);

    /** Writes size bytes to path as described above. Returns an empty text on success, else
        the reason; a regular file is then left as it was. */
    static std::string write (const char* path, const void* data, size_t size);

    /** Never replaces anything: when something stands at path (a link, even a dangling one,
        included), nothing is written, alreadyExists is set and the result is empty; a folder
        there is refused. A file that appears while writing is not replaced either. */
    static std::string create (const char* path, const void* data, size_t size, bool& alreadyExists);

    /** How long a stream may take no bytes before the write gives up. */
    static constexpr int stallSeconds = 30;
};
