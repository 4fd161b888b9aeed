// SPDX-License-Identifier: GPL-3.0-or-later
// The file writer's finer points; every writer against every kind of target is tested with the
// preset and settings writers (tests/plugin/presets/AtomicFileWriterTest.cpp).
#include "dsp/common/OutputFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
constexpr const char* oldText = "old contents";

mode_t kindAt (const juce::File& file)
{
    struct stat info;
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}
} // namespace

// A FIFO whose reader leaves before the end: the write fails with a reason, and the broken pipe
// does not end the process (a host, for a plug-in).
TEST (OutputFile, AReaderLeavingEarlyFailsTheWriteWithoutEndingTheProcess)
{
    TempFolder temp;
    const auto path = temp["pipe"].getFullPathName();
    ASSERT_EQ (::mkfifo (path.toRawUTF8(), 0600), 0);
    const int reader = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE (reader, 0);

    // The reader leaves once the pipe is full, while the writer waits for room.
    std::thread leaving (
        [reader]
        {
            for (;;)
            {
                int queued = 0;
                if (::ioctl (reader, FIONREAD, &queued) != 0 || queued >= 4096)
                    break;
                std::this_thread::yield();
            }
            ::close (reader);
        });
    const std::string big (16 << 20, 'x');
    const auto problem = OutputFile::write (path.toRawUTF8(), big.data(), big.size());
    leaving.join();
    EXPECT_NE (problem.find ("closed it before the end"), std::string::npos) << problem;

    sigset_t pending;
    sigpending (&pending);
    EXPECT_FALSE (sigismember (&pending, SIGPIPE));
}

// Links in a row, relative ones among them, all stay; a loop of links is refused.
TEST (OutputFile, FollowsAChainOfLinksAndRefusesALoop)
{
    TempFolder temp;
    temp.write ("real/settings.xml", oldText);
    temp["links"].createDirectory();
    ASSERT_EQ (::symlink ("../real/settings.xml", temp["links/second"].getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink (temp["links/second"].getFullPathName().toRawUTF8(),
                          temp["first"].getFullPathName().toRawUTF8()),
               0);
    EXPECT_EQ (OutputFile::write (temp["first"].getFullPathName().toRawUTF8(), "new", 3), "");
    EXPECT_EQ (kindAt (temp["first"]), S_IFLNK);
    EXPECT_EQ (kindAt (temp["links/second"]), S_IFLNK);
    EXPECT_EQ (temp["real/settings.xml"].loadFileAsString(), "new");

    ASSERT_EQ (::symlink ("b", temp["a"].getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("a", temp["b"].getFullPathName().toRawUTF8()), 0);
    EXPECT_NE (OutputFile::write (temp["a"].getFullPathName().toRawUTF8(), "new", 3), "");
    EXPECT_EQ (kindAt (temp["a"]), S_IFLNK);
}

// Root saving a user's file (an installer, a build machine) leaves it the user's.
TEST (OutputFile, ReplacingKeepsTheOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    TempFolder temp;
    const auto file = temp.write ("theirs.setting", oldText);
    ASSERT_EQ (::chown (file.getFullPathName().toRawUTF8(), 4321, 4322), 0);
    ASSERT_EQ (OutputFile::write (file.getFullPathName().toRawUTF8(), "new", 3), "");
    struct stat info;
    ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_uid, 4321u);
    EXPECT_EQ (info.st_gid, 4322u);
}
#endif
