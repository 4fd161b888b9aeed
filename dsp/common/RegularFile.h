// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <streambuf>
#include <string>

// A file read as hostile input: only a regular file is read, and opening never waits. The
// path is opened without blocking and what was opened is then checked on the descriptor
// itself, so a FIFO or device swapped in after any earlier look at the path is refused, not
// waited on or streamed without end (a FIFO, /dev/zero, a link to either). The path is
// opened once; everything after works on the descriptor.
//
// Plain standard library and the platform's file calls (no JUCE), so the WAV reader can use
// it and be fuzzed on its own. One thread at a time per object.
class RegularFile
{
public:
    enum class Status
    {
        ok,
        notFound,   // nothing at the path, or no path
        notRegular, // a folder, FIFO, device or socket
        cannotOpen, // there, but not readable by us
        tooLarge,   // more bytes than the caller takes
        readError
    };

    RegularFile() = default;
    ~RegularFile();
    RegularFile (const RegularFile&) = delete;
    RegularFile& operator= (const RegularFile&) = delete;

    /** Opens a UTF-8 path (on Windows; on other systems the path's bytes as they are). */
    Status open (const char* path);
    void close() noexcept;
    bool isOpen() const noexcept { return handle >= 0; }

    /** The size the descriptor reported when it was opened. */
    uint64_t size() const noexcept { return fileSize; }

    /** Reads up to count bytes at offset; the number read (0 at the end), or -1 on an error. */
    int64_t readAt (uint64_t offset, void* into, size_t count) noexcept;

    /** The whole file into text, refused when it holds more than maxBytes, whatever size it
        claims (files under /proc claim none). */
    static Status readAll (const char* path, size_t maxBytes, std::string& text);

    static const char* describe (Status status) noexcept;

    /** A read-only, seekable stream buffer over an open file, for std::istream. */
    class StreamBuffer : public std::streambuf
    {
    public:
        explicit StreamBuffer (RegularFile& fileIn)
            : file (fileIn)
        {
        }

    protected:
        int_type underflow() override;
        pos_type seekoff (off_type offset, std::ios_base::seekdir direction,
                          std::ios_base::openmode which) override;
        pos_type seekpos (pos_type position, std::ios_base::openmode which) override;

    private:
        RegularFile& file;
        uint64_t bufferStart = 0; // file offset of buffer[0]
        char buffer[1 << 16];
    };

private:
    int handle = -1;
    uint64_t fileSize = 0;
};
