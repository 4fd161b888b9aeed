// SPDX-License-Identifier: GPL-3.0-or-later
// Every writer of preset and settings files against every kind of thing that may stand at its
// path: regular files are replaced whole (keeping their permissions), links are written
// through to their targets and stay links, FIFOs and character devices are written as
// streams and stay what they are, anything else is refused with a reason.
#include "plugin/presets/AtomicFileWriter.h"
#include "plugin/presets/EditorSettings.h"
#include "plugin/presets/PresetLibrary.h"
#include "support/ProcessorHarness.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace
{
// The kinds of thing that can stand at the writer's path. place() builds each one, and the test's
// switch checks the result separately for each kind.
enum class Target
{
    regular,
    missing,
    linkToFile,
    // The FIFO gets a reading end opened with O_NONBLOCK, so the write finds a reader.
    // fifoWithoutReader leaves the reading end closed.
    fifoWithReader,
    fifoWithoutReader,
    // Character device nodes made with mknod. The full device must make stream writers fail with
    // the ENOSPC message.
    nullDevice,
    fullDevice,
    folder,
    danglingLink,
    linkIntoMissingFolder
};

// Pairs a Target with the name that PrintTo prints and that becomes part of each generated test
// name.
struct TargetCase
{
    const char* name;
    Target target;
};

// gtest finds this overload by argument-dependent lookup and prints the case's name, rather than
// its raw bytes, when a parameterised test fails.
void PrintTo (const TargetCase& c, std::ostream* out)
{
    *out << c.name;
}

// Combined with Range (0, 4) over writers, these 10 entries give 40 tests. Each entry's name must
// be letters only, since it is joined into a test name.
const TargetCase targets[] = {
    { "RegularFile", Target::regular },
    { "Missing", Target::missing },
    { "LinkToAFile", Target::linkToFile },
    { "FifoWithAReader", Target::fifoWithReader },
    { "FifoWithoutAReader", Target::fifoWithoutReader },
    { "NullDevice", Target::nullDevice },
    { "FullDevice", Target::fullDevice },
    { "Folder", Target::folder },
    { "DanglingLink", Target::danglingLink },
    { "LinkIntoAMissingFolder", Target::linkIntoMissingFolder },
};

// One way of writing a file, with what the test expects from it.
struct Writer
{
    const char* name;
    bool createOnly;    // never replaces what stands there
    const char* marker; // in what it writes
    // Takes the path and an out flag for whether something already stood there. Only NewFileOnly
    // sets the flag; the other lambdas ignore it, so it stays false for them.
    std::function<juce::Result (const juce::File&, bool& existed)> write;
};

// Saves a preset through the real library, rooted in the file's own folder. The library's outcome
// is turned into a juce::Result, so all writers share the Writer signature.
juce::Result savePreset (const juce::File& file)
{
    ProcessorHarness h;
    const auto folder = file.getParentDirectory();
    PresetLibrary library (h.processor, folder, folder.getChildFile ("Init.tvdcp"));
    const auto outcome = library.savePreset (file);
    return outcome.applied ? juce::Result::ok() : juce::Result::fail (outcome.message);
}

// Indexed by the Range (0, 4) in the instantiation, so this order fixes each writer's number.
// NewFileOnly passes 7 as the length of "payload".
const Writer writers[] = {
    { "Bytes", false, "payload",
      [] (const juce::File& f, bool&) { return AtomicFileWriter::write (f, juce::String ("payload")); } },
    { "Settings", false, "torvelPluginProperty",
      [] (const juce::File& f, bool&) { return EditorSettings().saveSettings (f); } },
    { "Preset", false, "<torvelPatch", [] (const juce::File& f, bool&) { return savePreset (f); } },
    { "NewFileOnly", true, "payload",
      [] (const juce::File& f, bool& existed)
      { return AtomicFileWriter::writeNew (f, "payload", 7, existed); } },
};

// Put in place before writing. A create-only writer must leave exactly this behind.
constexpr const char* oldText = "old contents";

struct Placed
{
    juce::File path;       // what the writer is given
    juce::File linkTarget; // for the links
    int reader = -1;       // the FIFO's reading end
};

// Uses lstat, so a link reports S_IFLNK instead of its target's kind. A missing path gives 0,
// which matches no S_IF constant.
mode_t kindAt (const juce::File& file)
{
    struct stat info;
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

// readlink writes no terminating NUL, so the returned length bounds the string. A failure (-1) or
// an empty result gives an empty string.
juce::String linkText (const juce::File& link)
{
    char buffer[4096];
    const auto length = ::readlink (link.getFullPathName().toRawUTF8(), buffer, sizeof (buffer));
    return length > 0 ? juce::String::fromUTF8 (buffer, (int) length) : juce::String();
}

// Reads until read returns 0 (the writer closed its end) or -1. With O_NONBLOCK, -1 also means
// nothing more is waiting, so the loop cannot hang.
std::string drain (int fd)
{
    std::string got;
    char buffer[4096];
    for (;;)
    {
        const auto n = ::read (fd, buffer, sizeof (buffer));
        if (n <= 0)
            return got;
        got.append (buffer, (size_t) n);
    }
}

// The parameter is a (target case, index into writers) pair.
struct WriterTargets : ::testing::TestWithParam<std::tuple<TargetCase, int>>
{
    // Closes the FIFO's reading end opened in place(). The -1 default means none was opened.
    void TearDown() override
    {
        if (placed.reader >= 0)
            ::close (placed.reader);
    }

    /** Puts the target in place; false when this machine cannot make it (device nodes). */
    bool place (Target target)
    {
        // Every target stands at out.file in the temporary folder, whatever its kind.
        placed.path = temp["out.file"];
        const auto path = placed.path.getFullPathName();
        switch (target)
        {
            case Target::regular:
                // Mode 0640 lets the regular case check that the replaced file keeps its
                // permissions rather than taking the default mode.
                temp.write ("out.file", oldText);
                ::chmod (path.toRawUTF8(), 0640);
                break;
            case Target::missing:
                break;
            case Target::linkToFile:
                // The link text is relative, so it resolves against the link's own folder.
                // linkText later checks that this exact text survives.
                placed.linkTarget = temp.write ("dotfiles/kept.file", oldText);
                EXPECT_EQ (::symlink ("dotfiles/kept.file", path.toRawUTF8()), 0);
                break;
            case Target::fifoWithReader:
            case Target::fifoWithoutReader:
                EXPECT_EQ (::mkfifo (path.toRawUTF8(), 0600), 0);
                // Opened without waiting, it counts as a reader; what fits the pipe's buffer
                // is read after the writer has closed its end.
                if (target == Target::fifoWithReader)
                    placed.reader = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK);
                break;
            case Target::nullDevice:
            case Target::fullDevice:
                // Making device nodes usually needs privileges. Returning false here turns the
                // test into a skip, not a failure.
                if (::mknod (path.toRawUTF8(), S_IFCHR | 0666,
                             makedev (1, target == Target::nullDevice ? 3 : 7))
                    != 0)
                    return false;
                break;
            case Target::folder:
                // Writing a file inside out.file makes out.file a folder that holds something. The
                // folder case checks that this file survives.
                temp.write ("out.file/inside", oldText);
                break;
            case Target::danglingLink:
                // The link's folder exists but its target file does not, so a writer that goes
                // through the link can create the target there.
                temp["dotfiles"].createDirectory();
                placed.linkTarget = temp["dotfiles/new.file"];
                EXPECT_EQ (::symlink ("dotfiles/new.file", path.toRawUTF8()), 0);
                break;
            case Target::linkIntoMissingFolder:
                // The nowhere folder is never made. The test checks the writer does not make it
                // either.
                placed.linkTarget = temp["nowhere/new.file"];
                EXPECT_EQ (::symlink ("nowhere/new.file", path.toRawUTF8()), 0);
                break;
        }
        return true;
    }

    TempFolder temp;
    Placed placed;
};
} // namespace

// Each writer is run once against each target kind, and then checked for what the path is
// afterwards, where the data went, what existed reported and the failure message.
TEST_P (WriterTargets, WritesAsTheUserMeansOrRefusesAndLeavesThePathAsItWas)
{
    const auto& [c, writerIndex] = GetParam();
    const auto& w = writers[writerIndex];
    if (!place (c.target))
        GTEST_SKIP() << "mknod is not allowed here";
    // Stops when an EXPECT inside place() failed (symlink, mkfifo). Otherwise the checks below
    // would judge a wrong setup.
    ASSERT_FALSE (HasFailure());

    // Starts false, so writers that never set the flag report false.
    bool existed = false;
    const auto result = w.write (placed.path, existed);
    const auto& path = placed.path;
    const juce::String message = result.getErrorMessage();
    auto contentsOf = [] (const juce::File& f) { return f.loadFileAsString(); };
    // A file counts as written by this writer when its contents hold the writer's marker. oldText
    // holds none of the markers.
    auto isNew = [&] (const juce::File& f) { return contentsOf (f).contains (w.marker); };

    switch (c.target)
    {
        // A create-only writer keeps oldText and reports existed. The others replace the contents
        // and must keep mode 0640.
        case Target::regular:
            ASSERT_TRUE (result.wasOk()) << message;
            EXPECT_EQ (kindAt (path), S_IFREG);
            EXPECT_EQ (w.createOnly ? contentsOf (path) == oldText : isNew (path), true);
            EXPECT_EQ (existed, w.createOnly);
            if (!w.createOnly)
            {
                struct stat info;
                ASSERT_EQ (::stat (path.getFullPathName().toRawUTF8(), &info), 0);
                // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops
                // the file-type bits.
                EXPECT_EQ (info.st_mode & 07777, 0640u);
            }
            break;
        case Target::missing:
            ASSERT_TRUE (result.wasOk()) << message;
            EXPECT_EQ (kindAt (path), S_IFREG);
            EXPECT_TRUE (isNew (path));
            EXPECT_FALSE (existed);
            break;
        // The path must stay a link with its original text. The new contents go to the file it
        // points at.
        case Target::linkToFile:
            ASSERT_TRUE (result.wasOk()) << message;
            EXPECT_EQ (kindAt (path), S_IFLNK);
            EXPECT_EQ (linkText (path), "dotfiles/kept.file");
            EXPECT_EQ (w.createOnly ? contentsOf (placed.linkTarget) == oldText : isNew (placed.linkTarget),
                       true);
            EXPECT_EQ (existed, w.createOnly);
            break;
        // The reader is drained only now, after the writer has closed its end. A create-only
        // writer writes nothing and reports the FIFO as existing.
        case Target::fifoWithReader:
        {
            ASSERT_TRUE (result.wasOk()) << message;
            EXPECT_EQ (kindAt (path), S_IFIFO);
            const auto got = drain (placed.reader);
            if (w.createOnly)
                EXPECT_TRUE (existed && got.empty());
            else
                EXPECT_NE (got.find (w.marker), std::string::npos) << got;
            break;
        }
        // With no reader, a stream write cannot go ahead. The replacing writers must fail and say
        // why, and the FIFO must remain.
        case Target::fifoWithoutReader:
            EXPECT_EQ (kindAt (path), S_IFIFO);
            if (w.createOnly)
                EXPECT_TRUE (result.wasOk() && existed) << message;
            else
                EXPECT_TRUE (result.failed() && message.contains ("no process is reading")) << message;
            break;
        // Writes to the null device succeed and leave it a character device. Only the create-only
        // writer reports existed.
        case Target::nullDevice:
            EXPECT_TRUE (result.wasOk()) << message;
            EXPECT_EQ (kindAt (path), S_IFCHR);
            EXPECT_EQ (existed, w.createOnly);
            break;
        // The full device rejects writes. The failure message must carry the system's text for
        // ENOSPC.
        case Target::fullDevice:
            EXPECT_EQ (kindAt (path), S_IFCHR);
            if (w.createOnly)
                EXPECT_TRUE (result.wasOk() && existed) << message;
            else
                EXPECT_TRUE (result.failed() && message.contains (std::strerror (ENOSPC))) << message;
            break;
        // Every writer refuses a folder, and the message must name the path. The file inside is
        // untouched.
        case Target::folder:
            EXPECT_TRUE (result.failed());
            EXPECT_TRUE (message.contains (path.getFullPathName()) && message.contains ("a folder"))
                << message;
            EXPECT_EQ (contentsOf (temp["out.file/inside"]), oldText);
            break;
        // The writer creates the link's target through the link. The create-only writer treats the
        // dangling link as existing and creates nothing.
        case Target::danglingLink:
            ASSERT_TRUE (result.wasOk()) << message;
            EXPECT_EQ (kindAt (path), S_IFLNK);
            EXPECT_EQ (linkText (path), "dotfiles/new.file");
            if (w.createOnly)
                EXPECT_TRUE (existed && !placed.linkTarget.exists());
            else
                EXPECT_TRUE (isNew (placed.linkTarget));
            break;
        // The link's folder is missing and must not be created. The replacing writers fail with a
        // message saying so.
        case Target::linkIntoMissingFolder:
            EXPECT_EQ (kindAt (path), S_IFLNK);
            EXPECT_FALSE (temp["nowhere"].exists());
            if (w.createOnly)
                EXPECT_TRUE (result.wasOk() && existed) << message;
            else
                EXPECT_TRUE (result.failed() && message.contains ("folder does not exist")) << message;
            break;
    }

    // No temporary file stays behind, whatever happened.
    for (const auto& f : temp.folder.findChildFiles (
             juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, true))
        EXPECT_FALSE (f.getFileName().contains (".part")) << f.getFullPathName();
    // The loop above skips hidden files. This one catches temporary names that start with a dot,
    // as the ".*.part*" pattern matches.
    for (const auto& f : temp.folder.findChildFiles (juce::File::findFiles, true, ".*.part*"))
        ADD_FAILURE() << "left behind: " << f.getFullPathName();
}

// 10 targets times writer indices 0 to 3 give 40 tests, named like "Bytes_RegularFile" from the
// writer's and the target's names.
INSTANTIATE_TEST_SUITE_P (AllWriters, WriterTargets,
                          ::testing::Combine (::testing::ValuesIn (targets), ::testing::Range (0, 4)),
                          [] (const ::testing::TestParamInfo<WriterTargets::ParamType>& p) {
                              return std::string (writers[std::get<1> (p.param)].name) + "_"
                                     + std::get<0> (p.param).name;
                          });
#endif
