// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/common/OutputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#if defined(_WIN32)
#include <fcntl.h>
#include <filesystem>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
std::string reasonOf (int error)
{
    return std::strerror (error);
}

std::string quoted (const std::string& path)
{
    return "\"" + path + "\"";
}

// On Windows either slash separates folders; elsewhere only '/'.
size_t lastSeparator (const std::string& path)
{
#if defined(_WIN32)
    return path.find_last_of ("/\\");
#else
    return path.rfind ('/');
#endif
}

// Gives "." for a bare name, "/" for "/x" (so the root is kept), and "a/b" for "a/b/c".
std::string folderOf (const std::string& path)
{
    const auto slash = lastSeparator (path);
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? path.substr (0, 1) : path.substr (0, slash);
}

// A path ending in a separator gives an empty name, which namedDestination refuses.
std::string nameOf (const std::string& path)
{
    const auto slash = lastSeparator (path);
    return slash == std::string::npos ? path : path.substr (slash + 1);
}

// A hidden name beside the target, free when tried; the caller creates it exclusively.
std::string temporaryName (const std::string& target, int attempt)
{
    const auto folder = folderOf (target);
    // For target "out/mix.wav", attempt 0 gives "out/.mix.wav.part" and attempt 3 gives
    // "out/.mix.wav.part3".
    const auto base = "." + nameOf (target) + ".part" + (attempt > 0 ? std::to_string (attempt) : "");
    // Avoids a doubled slash when the target sits in the root folder.
    return folder == "/" ? "/" + base : folder + "/" + base;
}

constexpr int temporaryAttempts = 100;

// The path as given, refused when it names no file; not looked at yet.
OutputFile::Destination namedDestination (const char* path)
{
    OutputFile::Destination where;
    where.path = path != nullptr ? path : "";
    if (where.path.empty() || nameOf (where.path).empty())
        where.problem = "no file name";
    return where;
}
} // namespace

#if defined(_WIN32)

namespace
{
std::wstring wide (const std::string& path)
{
    return std::filesystem::u8path (path).wstring();
}

std::string windowsReason (DWORD error)
{
    return "Windows error " + std::to_string ((unsigned long) error);
}

// Writes the bytes into a new temporary file beside target; its name comes back in temporary.
std::string writeTemporary (const std::string& target, const void* data, size_t size, std::string& temporary)
{
    int fd = -1;
    // _O_EXCL makes the open fail with EEXIST when the name is taken, and the loop then tries the
    // next suffix; any other failure ends the search at once.
    for (int attempt = 0; attempt < temporaryAttempts && fd < 0; ++attempt)
    {
        temporary = temporaryName (target, attempt);
        fd = _wopen (wide (temporary).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                     _S_IREAD | _S_IWRITE);
        if (fd < 0 && errno != EEXIST)
            return errno == ENOENT ? "the folder " + quoted (folderOf (target)) + " does not exist"
                                   : reasonOf (errno);
    }
    if (fd < 0)
        return "no free temporary name beside it";
    const auto* bytes = static_cast<const char*> (data);
    size_t done = 0;
    bool ok = true;
    while (ok && done < size)
    {
        // Writes at most 1 GiB per call, because _write takes an unsigned int count and returns an
        // int.
        const auto chunk = (unsigned int) std::min<size_t> (size - done, 1u << 30);
        const int got = _write (fd, bytes + done, chunk);
        ok = got > 0;
        if (ok)
            done += (size_t) got;
    }
    // errno is saved before _commit and _close can overwrite it, so the reported reason is the
    // write's.
    const int error = errno;
    ok = ok && _commit (fd) == 0;
    // _close is evaluated before ok, so the descriptor is closed even after a failed write or
    // commit.
    ok = _close (fd) == 0 && ok;
    if (!ok)
    {
        _wunlink (wide (temporary).c_str());
        // Falls back to EIO when the failure left no errno behind.
        return reasonOf (error != 0 ? error : EIO);
    }
    return {};
}
} // namespace

OutputFile::Destination OutputFile::locate (const char* path)
{
    auto where = namedDestination (path);
    if (!where.problem.empty())
        return where;
    struct _stat64 info;
    if (_wstat64 (wide (where.path).c_str(), &info) != 0)
    {
        if (errno == ENOENT)
            where.kind = Kind::missing;
        else
            where.problem = reasonOf (errno);
        return where;
    }
    // On Windows only a regular file or a missing one can be written; a folder or anything else is
    // refused with a reason.
    if ((info.st_mode & _S_IFMT) == _S_IFREG)
        where.kind = Kind::regular;
    else
        where.problem = (info.st_mode & _S_IFMT) == _S_IFDIR ? "a folder" : "not a regular file";
    return where;
}

std::string OutputFile::write (const char* path, const void* data, size_t size)
{
    const auto where = locate (path);
    if (where.kind == Kind::refused)
        return where.problem;
    std::string temporary;
    if (auto problem = writeTemporary (where.path, data, size, temporary); !problem.empty())
        return problem;
    // The finished temporary replaces the target in one move, and write-through makes the move
    // return only once it is flushed; on failure the temporary is removed.
    if (!MoveFileExW (wide (temporary).c_str(), wide (where.path).c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    {
        const auto error = GetLastError();
        _wunlink (wide (temporary).c_str());
        return windowsReason (error);
    }
    return {};
}

std::string OutputFile::create (const char* path, const void* data, size_t size, bool& alreadyExists)
{
    alreadyExists = false;
    const auto where = locate (path);
    if (where.kind == Kind::refused)
        return where.problem;
    // An existing target is left untouched and reported through alreadyExists, not as an error.
    if (where.kind != Kind::missing)
    {
        alreadyExists = true;
        return {};
    }
    std::string temporary;
    if (auto problem = writeTemporary (where.path, data, size, temporary); !problem.empty())
        return problem;
    // Without MOVEFILE_REPLACE_EXISTING the move refuses a file that appeared meanwhile.
    if (!MoveFileExW (wide (temporary).c_str(), wide (where.path).c_str(), MOVEFILE_WRITE_THROUGH))
    {
        const auto error = GetLastError();
        _wunlink (wide (temporary).c_str());
        // A file that appeared between locate and the move counts as already existing, not as a
        // failure.
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
        {
            alreadyExists = true;
            return {};
        }
        return windowsReason (error);
    }
    return {};
}

#else

namespace
{
constexpr int maximumLinks = 40; // as the kernel's own limit for a path

// Gives the reason text for a path that exists but cannot be written as a file.
std::string describeKind (const struct stat& info)
{
    if (S_ISDIR (info.st_mode))
        return "a folder";
    if (S_ISBLK (info.st_mode))
        return "a block device (a disk), which is never written as a file";
    if (S_ISSOCK (info.st_mode))
        return "a socket";
    return "not a file";
}

// Writes every byte to a descriptor that blocks.
bool writeAll (int fd, const void* data, size_t size)
{
    // Loops over partial writes and retries on EINTR. A write of zero bytes sets errno to EIO, so
    // the caller always finds a reason in errno.
    const auto* bytes = static_cast<const char*> (data);
    while (size > 0)
    {
        const auto got = ::write (fd, bytes, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            if (got == 0)
                errno = EIO;
            return false;
        }
        bytes += got;
        size -= (size_t) got;
    }
    return true;
}

// SIGPIPE would end the whole process (a host, for a plug-in) when a FIFO's reader leaves
// early: it is held back on this thread while writing, and one raised here is taken away
// unless it was already waiting before.
class HeldBackBrokenPipe
{
public:
    // Records whether SIGPIPE was already pending before blocking it, so the destructor discards
    // only signals raised while it was blocked.
    HeldBackBrokenPipe()
    {
        sigemptyset (&pipeOnly);
        sigaddset (&pipeOnly, SIGPIPE);
        sigset_t pending;
        sigemptyset (&pending);
        sigpending (&pending);
        wasPending = sigismember (&pending, SIGPIPE) == 1;
        pthread_sigmask (SIG_BLOCK, &pipeOnly, &previous);
    }

    ~HeldBackBrokenPipe()
    {
        if (!wasPending)
        {
            const timespec none{};
            // A zero timeout makes sigtimedwait take each pending SIGPIPE without waiting, until
            // none is left.
            while (sigtimedwait (&pipeOnly, nullptr, &none) == SIGPIPE)
            {
            }
        }
        // The old mask comes back only after draining, so a SIGPIPE raised by the write is never
        // delivered.
        pthread_sigmask (SIG_SETMASK, &previous, nullptr);
    }

    HeldBackBrokenPipe (const HeldBackBrokenPipe&) = delete;
    HeldBackBrokenPipe& operator= (const HeldBackBrokenPipe&) = delete;

private:
    sigset_t pipeOnly, previous;
    bool wasPending = false;
};

std::string writeStream (const OutputFile::Destination& where, const void* data, size_t size)
{
    // Never waits in open(): a FIFO without a reader fails at once with ENXIO.
    const int fd = ::open (where.path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
    {
        if (errno == ENXIO)
            return where.fifo ? "a FIFO that no process is reading" : "a device that is not there";
        return reasonOf (errno);
    }
    struct stat info;
    // Checks the opened descriptor itself: the path may have been replaced by another kind of file
    // between locate and open.
    if (::fstat (fd, &info) != 0 || !(S_ISFIFO (info.st_mode) || S_ISCHR (info.st_mode)))
    {
        ::close (fd);
        return "it changed while being written";
    }

    // Lives until the function returns, so the close below is also covered.
    const HeldBackBrokenPipe heldBack;
    const auto* bytes = static_cast<const char*> (data);
    std::string problem;
    while (size > 0 && problem.empty())
    {
        const auto got = ::write (fd, bytes, size);
        if (got > 0)
        {
            bytes += got;
            size -= (size_t) got;
        }
        else if (got < 0 && errno == EINTR)
            continue;
        else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            // The descriptor does not block, so a full pipe gives EAGAIN; poll then waits up to
            // stallSeconds for room. A timeout ends the write, and a poll interrupted by a signal
            // just tries the write again.
            pollfd ready{ fd, POLLOUT, 0 };
            const int polled = ::poll (&ready, 1, OutputFile::stallSeconds * 1000);
            if (polled == 0)
                problem =
                    "its reader took nothing for " + std::to_string (OutputFile::stallSeconds) + " seconds";
            else if (polled < 0 && errno != EINTR)
                problem = reasonOf (errno);
        }
        else if (got < 0 && errno == EPIPE)
            problem = "its reader closed it before the end";
        else
            problem = reasonOf (got < 0 ? errno : EIO);
    }
    // A close failure is reported only when nothing went wrong earlier, and EINTR from close is
    // not treated as a failure.
    if (::close (fd) != 0 && problem.empty() && errno != EINTR)
        problem = reasonOf (errno);
    return problem;
}

// Writes the bytes into a new temporary file beside the destination, with the destination's
// permissions and owner when it is a regular file; its name comes back in temporary.
std::string writeTemporary (const OutputFile::Destination& where, const void* data, size_t size,
                            std::string& temporary)
{
    // Only a regular file being replaced passes its owner and permissions on to the temporary.
    const bool replacing = where.kind == OutputFile::Kind::regular;
    // Private until its permissions are the target's; a new file gets the umask's.
    const mode_t creation = replacing ? 0600 : 0666;
    int fd = -1;
    for (int attempt = 0; attempt < temporaryAttempts && fd < 0; ++attempt)
    {
        temporary = temporaryName (where.path, attempt);
        // O_EXCL and O_NOFOLLOW keep the open from reusing an existing file or a link that already
        // holds the name.
        fd = ::open (temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, creation);
        if (fd < 0 && errno != EEXIST)
            return errno == ENOENT ? "the folder " + quoted (folderOf (where.path)) + " does not exist"
                                   : reasonOf (errno);
    }
    if (fd < 0)
        return "no free temporary name beside it";

    if (replacing)
    {
        // Only root may give a file away (as when root saves a user's file); anyone else keeps
        // at least the group when it is one of theirs. Permissions last: a change of owner
        // clears the set-id bits.
        if (::fchown (fd, (uid_t) where.owner, (gid_t) where.group) != 0)
            (void) ::fchown (fd, (uid_t) -1, (gid_t) where.group);
        (void) ::fchmod (fd, (mode_t) where.permissions);
    }
    // fsync makes the bytes reach the disk before the rename makes the name point at them.
    bool ok = writeAll (fd, data, size) && ::fsync (fd) == 0;
    // Keeps the first error: a close failure replaces it only when writing and fsync succeeded.
    int error = ok ? 0 : errno;
    if (::close (fd) != 0 && ok)
    {
        ok = false;
        error = errno;
    }
    if (!ok)
    {
        ::unlink (temporary.c_str());
        return reasonOf (error);
    }
    return {};
}
} // namespace

// Resolves the path to what a write would reach and classifies it as missing, regular or stream,
// or gives a reason for refusing it.
OutputFile::Destination OutputFile::locate (const char* path)
{
    auto where = namedDestination (path);
    if (!where.problem.empty())
        return where;

    // Follows links one at a time, so a dangling one still tells where it points.
    for (int links = 0;; ++links)
    {
        const auto through = [&]
        { return links > 0 ? "links to " + quoted (where.path) + ", " : std::string(); };
        struct stat info;
        if (::lstat (where.path.c_str(), &info) != 0)
        {
            if (errno != ENOENT)
            {
                where.problem = through() + reasonOf (errno);
                return where;
            }
            struct stat folder;
            // A dangling link is accepted only when the folder it points into exists. For example,
            // a link to "/gone/x" with no "/gone" gives "links to "/gone/x", whose folder does not
            // exist".
            if (links > 0
                && (::stat (folderOf (where.path).c_str(), &folder) != 0 || !S_ISDIR (folder.st_mode)))
            {
                where.problem = through() + "whose folder does not exist";
                return where;
            }
            where.kind = Kind::missing;
            return where;
        }
        if (S_ISLNK (info.st_mode))
        {
            // Stops after 40 links in a row, which also ends any loop of links.
            if (links >= maximumLinks)
            {
                where.problem = "too many links in a row";
                return where;
            }
            char target[PATH_MAX];
            // readlink writes no terminator, so the returned length bounds the string built from
            // the buffer.
            const auto length = ::readlink (where.path.c_str(), target, sizeof (target) - 1);
            if (length <= 0)
            {
                where.problem = length < 0 ? reasonOf (errno) : "an empty link";
                return where;
            }
            const std::string named (target, (size_t) length);
            where.path = named.front() == '/' ? named : folderOf (where.path) + "/" + named;
            if (nameOf (where.path).empty())
            {
                where.problem = through() + "which names no file";
                return where;
            }
            continue;
        }
        if (S_ISREG (info.st_mode))
        {
            where.kind = Kind::regular;
            where.permissions = (unsigned) (info.st_mode & 07777);
            where.owner = (long long) info.st_uid;
            where.group = (long long) info.st_gid;
        }
        else if (S_ISFIFO (info.st_mode) || S_ISCHR (info.st_mode))
        {
            where.kind = Kind::stream;
            where.fifo = S_ISFIFO (info.st_mode);
        }
        else
            where.problem = through() + describeKind (info);
        return where;
    }
}

std::string OutputFile::write (const char* path, const void* data, size_t size)
{
    const auto where = locate (path);
    if (where.kind == Kind::refused)
        return where.problem;
    if (where.kind == Kind::stream)
        return writeStream (where, data, size);

    std::string temporary;
    if (auto problem = writeTemporary (where, data, size, temporary); !problem.empty())
        return problem;
    // where.path is the resolved target, so the rename replaces the file a link points to and
    // leaves the link itself in place. The temporary lies in the same folder as the target, so the
    // rename swaps the two in one step.
    if (::rename (temporary.c_str(), where.path.c_str()) != 0)
    {
        const int error = errno;
        ::unlink (temporary.c_str());
        return reasonOf (error);
    }
    return {};
}

std::string OutputFile::create (const char* path, const void* data, size_t size, bool& alreadyExists)
{
    alreadyExists = false;
    auto where = namedDestination (path);
    if (!where.problem.empty())
        return where.problem;
    struct stat info;
    // Uses lstat, so a link, even a dangling one, counts as existing and is left alone; a folder
    // is refused.
    if (::lstat (where.path.c_str(), &info) == 0)
    {
        if (S_ISDIR (info.st_mode))
            return describeKind (info);
        alreadyExists = true;
        return {};
    }
    if (errno != ENOENT)
        return reasonOf (errno);

    where.kind = Kind::missing;
    std::string temporary;
    if (auto problem = writeTemporary (where, data, size, temporary); !problem.empty())
        return problem;
    // A hard link takes the name only while it is free; the temporary name then goes.
    const bool linked = ::link (temporary.c_str(), where.path.c_str()) == 0;
    const int error = errno;
    ::unlink (temporary.c_str());
    if (linked)
        return {};
    if (error == EEXIST)
    {
        alreadyExists = true;
        return {};
    }
    return reasonOf (error);
}

#endif
