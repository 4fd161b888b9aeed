// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/common/RegularFile.h"

#include <algorithm>
#include <cerrno>

#if defined(_WIN32)
#include <fcntl.h>
#include <filesystem>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

RegularFile::~RegularFile()
{
    close();
}

void RegularFile::close() noexcept
{
#if defined(_WIN32)
    if (handle >= 0)
        _close (handle);
#else
    if (handle >= 0)
        ::close (handle);
#endif
    handle = -1;
    fileSize = 0;
}

RegularFile::Status RegularFile::open (const char* path)
{
    close();
    if (path == nullptr || *path == 0)
        return Status::notFound;

#if defined(_WIN32)
    // Windows has no FIFOs in the file system; devices (CON, NUL, COM1) open at once and are
    // told apart by the descriptor.
    const auto wide = std::filesystem::u8path (path).wstring();
    const int fd = _wopen (wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0)
    {
        const int error = errno;
        if (error == ENOENT)
            return Status::notFound;
        // Windows refuses to open a folder (EACCES): that is a path that is not a file, not
        // a file that cannot be read.
        struct _stat64 seen;
        if (_wstat64 (wide.c_str(), &seen) == 0 && (seen.st_mode & _S_IFMT) != _S_IFREG)
            return Status::notRegular;
        return Status::cannotOpen;
    }
    struct _stat64 info;
    if (_fstat64 (fd, &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG)
    {
        _close (fd);
        return Status::notRegular;
    }
#else
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
    const int fd = ::open (path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? Status::notFound
               : errno == ENXIO                    ? Status::notRegular // a socket or FIFO oddity
                                                   : Status::cannotOpen;
    struct stat info;
    if (::fstat (fd, &info) != 0 || !S_ISREG (info.st_mode))
    {
        ::close (fd);
        return Status::notRegular;
    }
    // A regular file never blocks; clearing the flag keeps reads plain on every system.
    const int flags = ::fcntl (fd, F_GETFL);
    if (flags != -1)
        ::fcntl (fd, F_SETFL, flags & ~O_NONBLOCK);
#endif
    handle = fd;
    fileSize = info.st_size > 0 ? (uint64_t) info.st_size : 0;
    return Status::ok;
}

int64_t RegularFile::readAt (uint64_t offset, void* into, size_t count) noexcept
{
    if (handle < 0)
        return -1;
#if defined(_WIN32)
    if (_lseeki64 (handle, (__int64) offset, SEEK_SET) < 0)
        return -1;
    const auto chunk = (unsigned int) std::min<size_t> (count, 1u << 30);
    return (int64_t) _read (handle, into, chunk);
#else
    for (;;)
    {
        const auto got = ::pread (handle, into, count, (off_t) offset);
        if (got < 0 && errno == EINTR)
            continue;
        return (int64_t) got;
    }
#endif
}

RegularFile::Status RegularFile::readAll (const char* path, size_t maxBytes, std::string& text)
{
    text.clear();
    RegularFile file;
    if (const auto opened = file.open (path); opened != Status::ok)
        return opened;
    if (file.size() > maxBytes)
        return Status::tooLarge;

    // Read until the end, one byte beyond the limit at most: the size the file claimed at
    // opening bounds nothing (it may grow, or claim 0 as /proc files do).
    text.resize (std::min<size_t> (maxBytes + 1, std::max<size_t> ((size_t) file.size(), 4096)));
    size_t filled = 0;
    for (;;)
    {
        if (filled == text.size())
        {
            if (filled > maxBytes)
                break;
            text.resize (std::min (maxBytes + 1, text.size() * 2));
        }
        const auto got = file.readAt (filled, text.data() + filled, text.size() - filled);
        if (got < 0)
        {
            text.clear();
            return Status::readError;
        }
        if (got == 0)
            break;
        filled += (size_t) got;
    }
    if (filled > maxBytes)
    {
        text.clear();
        return Status::tooLarge;
    }
    text.resize (filled);
    return Status::ok;
}

const char* RegularFile::describe (Status status) noexcept
{
    switch (status)
    {
        case Status::ok:
            return "ok";
        case Status::notFound:
            return "the file does not exist";
        case Status::notRegular:
            return "not a regular file";
        case Status::cannotOpen:
            return "the file cannot be opened";
        case Status::tooLarge:
            return "the file is too large";
        case Status::readError:
            return "the file cannot be read";
    }
    return "unknown";
}

//== Stream buffer ==========================================================================

RegularFile::StreamBuffer::int_type RegularFile::StreamBuffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type (*gptr());
    const uint64_t next = bufferStart + (uint64_t) (egptr() - eback());
    const auto got = file.readAt (next, buffer, sizeof (buffer));
    if (got <= 0)
        return traits_type::eof();
    bufferStart = next;
    setg (buffer, buffer, buffer + got);
    return traits_type::to_int_type (*gptr());
}

RegularFile::StreamBuffer::pos_type RegularFile::StreamBuffer::seekoff (off_type offset,
                                                                        std::ios_base::seekdir direction,
                                                                        std::ios_base::openmode which)
{
    if ((which & std::ios_base::in) == 0)
        return pos_type (off_type (-1));
    const auto current = (off_type) bufferStart + (off_type) (gptr() - eback());
    off_type target = offset;
    if (direction == std::ios_base::cur)
        target += current;
    else if (direction == std::ios_base::end)
        target += (off_type) file.size();
    if (target < 0)
        return pos_type (off_type (-1));
    // Within what is buffered the pointer moves; elsewhere the next read starts there.
    const auto start = (off_type) bufferStart;
    if (target >= start && target <= start + (off_type) (egptr() - eback()) && eback() != nullptr)
        setg (eback(), eback() + (target - start), egptr());
    else
    {
        bufferStart = (uint64_t) target;
        setg (buffer, buffer, buffer);
    }
    return pos_type (target);
}

RegularFile::StreamBuffer::pos_type RegularFile::StreamBuffer::seekpos (pos_type position,
                                                                        std::ios_base::openmode which)
{
    return seekoff (off_type (position), std::ios_base::beg, which);
}
