// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace Torvel
{
/** Checks, before the editor hands a chosen impulse-response file to the processor, that the
    WAV reader can use it. Only a regular file is opened (a FIFO or a device would block or
    stream forever), and only its first maxHeaderBytes are read: the format and data chunk
    headers have to lie within them. The check runs on a thread of its own and the caller waits
    at most the time limit for it, so a file on a hung network folder cannot freeze the editor;
    a check that does not finish in time refuses the file. */
class ImpulseFileProbe
{
public:
    enum Verdict
    {
        accepted,
        refused, // not a WAV file the reader can use, or not regular, or unreadable
        noFile,  // nothing at the path, or a folder
        timedOut
    };

    /** The verdict on the file at the full path, within the time limit. */
    static Verdict check (const juce::String& path, int timeLimitMs = defaultTimeLimitMs);

    /** The check itself, on the calling thread; path is UTF-8. */
    static Verdict checkNow (const std::string& utf8Path);

    static constexpr int64_t maxHeaderBytes = int64_t (4) << 20;
    static constexpr int defaultTimeLimitMs = 3000;
};
} // namespace Torvel
