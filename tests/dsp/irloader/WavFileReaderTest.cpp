// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/irloader/WavFileReader.h"

#include "tests/dsp/irloader/WavTestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <limits>

using namespace wavtest;
using Status = WavFileReader::Status;

namespace
{
struct Case
{
    const char* name;
    Bytes bytes;
    Status expected;
    int channels = 0;                 // checked when the read succeeds
    std::vector<double> samples = {}; // the first samples expected, when given
    int sampleCount = -1;             // when given
};

// Builds a spec that keeps the WavSpec defaults of format tag 1 and 48000 Hz, with a block align
// derived from channels and bits. The rate check of 48000 in ByteImageTable depends on that
// default.
WavSpec pcm (uint16_t channels, uint16_t bits, Bytes data)
{
    WavSpec s;
    s.channels = channels;
    s.bits = bits;
    s.data = std::move (data);
    return s;
}

// Takes the spec by value, so the change edits a copy and mono16, shared by many rows, stays as it
// is.
template <typename Change>
Bytes variant (WavSpec s, Change change)
{
    change (s);
    return makeWav (s);
}

std::vector<Case> cases()
{
    // Four valid 16-bit samples. Most failure rows start from this and change one field, so each
    // row fails for one reason.
    const auto mono16 = pcm (1, 16, pcm16 ({ 100, 200, 300, 400 }));
    // Tag 3 with 32 bits. The rows that put tag 3 on 16- and 24-bit data check that the reader
    // decodes by bit depth, not by tag.
    const auto floats = [] (std::vector<float> v, uint16_t channels)
    {
        WavSpec s = pcm (channels, 32, float32 (v));
        s.format = 3;
        return s;
    };
    // The 12-byte RIFF header and the 8-byte chunk header put the format body at offset 20, so
    // cutting the image to 30 bytes leaves 10 of its 16 bytes.
    Bytes shortFormat = makeWav (mono16);
    shortFormat.resize (30); // ends inside the format chunk
    Bytes notWave = makeWav (mono16);
    // Offset 8 follows "RIFF" and the size field, so this replaces the WAVE form type.
    std::memcpy (notWave.data() + 8, "AVI ", 4);
    // "data" inside a LIST chunk before the real data chunk.
    Bytes listBody = { 'I', 'N', 'F', 'O', 'd', 'a', 't', 'a', 4, 0, 0, 0, 9, 9, 9, 9 };

    // Negative values are divided by 2^(bits-1) and positive ones by 2^(bits-1)-1, so both
    // extremes land on exactly -1 and 1: 16384 gives 16384/32767, and -4194304 at 24 bits gives
    // -0.5. The truncated rows still load what is present. A declared 100 bytes against 8 written
    // yields 4 samples, and 6 bytes of stereo 16-bit data, one and a half frames, yields 2.
    std::vector<Case> list = {
        { "pcm16 mono",
          makeWav (pcm (1, 16, pcm16 ({ -32768, 0, 32767, 16384 }))),
          Status::ok,
          1,
          { -1.0, 0.0, 1.0, 16384.0 / 32767.0 } },
        { "pcm16 stereo",
          makeWav (pcm (2, 16, pcm16 ({ 1000, -1000, 2000, -2000 }))),
          Status::ok,
          2,
          { 1000.0 / 32767.0, -1000.0 / 32768.0, 2000.0 / 32767.0, -2000.0 / 32768.0 },
          4 },
        // True two's complement: -1 is just below 0 (not +1/8388607, as a reader that folds the
        // upper half with x - 2 gives: the sign of every small negative sample flipped).
        { "pcm24 mono",
          makeWav (pcm (1, 24, pcm24 ({ 8388607, -8388608, -1, 0 }))),
          Status::ok,
          1,
          { 1.0, -1.0, -1.0 / 8388608.0, 0.0 } },
        { "pcm24 stereo",
          makeWav (pcm (2, 24, pcm24 ({ 4194304, -4194304 }))),
          Status::ok,
          2,
          { 4194304.0 / 8388607.0, -0.5 } },
        { "pcm32 mono",
          makeWav (pcm (1, 32, pcm32 ({ INT_MIN, 0, INT_MAX, -1 }))),
          Status::ok,
          1,
          { -1.0, 0.0, 1.0, -1.0 / 2147483648.0 } },
        { "float32 stereo",
          makeWav (floats ({ 0.5f, -0.25f, 1.5f, -1e-3f }, 2)),
          Status::ok,
          2,
          { 0.5, -0.25, 1.5, (double) -1e-3f } },
        { "LIST with a data tag before data",
          variant (mono16,
                   [&] (WavSpec& s) {
                       // The LIST body is 16 bytes and contains "data" with a size of 4. The
                       // expected samples and count of 4 show that the reader skipped the LIST
                       // chunk by its size and did not take the bytes 9,9,9,9 as samples.
                       s.beforeData = { { "LIST", listBody } };
                   }),
          Status::ok,
          1,
          { 100.0 / 32767.0, 200.0 / 32767.0 },
          4 },
        { "odd chunk padded before fmt",
          variant (mono16,
                   [] (WavSpec& s) {
                       // The 3-byte body is odd, so putChunk adds one pad byte. The reader must
                       // step over 4 bytes to land on "fmt ".
                       s.beforeFormat = { { "junk", { 1, 2, 3 } } };
                   }),
          Status::ok,
          1,
          { 100.0 / 32767.0 },
          4 },
        { "16 bits tagged as float read as integers",
          variant (pcm (1, 16, pcm16 ({ -32768, 16384 })), [] (WavSpec& s) { s.format = 3; }),
          Status::ok,
          1,
          { -1.0, 16384.0 / 32767.0 } },
        { "24 bits tagged as float read as integers",
          variant (pcm (1, 24, pcm24 ({ -1, 4194304 })), [] (WavSpec& s) { s.format = 3; }),
          Status::ok,
          1,
          { -1.0 / 8388608.0, 4194304.0 / 8388607.0 } },
        { "three channels", makeWav (pcm (3, 16, pcm16 ({ 1, 2, 3, 4, 5, 6 }))), Status::ok, 3, {}, 6 },
        { "truncated data",
          variant (mono16, [] (WavSpec& s) { s.dataSize = 100; }),
          Status::truncated,
          1,
          { 100.0 / 32767.0 },
          4 },
        { "truncated inside a frame",
          variant (pcm (2, 16, pcm16 ({ 1, 2, 3 })), [] (WavSpec& s) { s.dataSize = 64; }),
          Status::truncated,
          2,
          {},
          2 },

        { "empty file", {}, Status::empty },
        { "shorter than a tag", { 'R', 'I', 'F' }, Status::notRiffWave },
        { "RIFF but not WAVE", notWave, Status::notRiffWave },
        { "no format chunk", variant (mono16, [] (WavSpec& s) { s.omitFormat = true; }),
          Status::missingFormat },
        { "no data chunk", variant (mono16, [] (WavSpec& s) { s.omitData = true; }), Status::missingData },
        { "format chunk too small", variant (mono16, [] (WavSpec& s) { s.formatSize = 14; }),
          Status::badChunk },
        { "format chunk past the end", shortFormat, Status::badChunk },
        { "block align 0", variant (mono16, [] (WavSpec& s) { s.blockAlign = 0; }), Status::badBlockAlign },
        { "block align inconsistent", variant (mono16, [] (WavSpec& s) { s.blockAlign = 3; }),
          Status::badBlockAlign },
        { "sample rate 0", variant (mono16, [] (WavSpec& s) { s.rate = 0; }), Status::badSampleRate },
        { "absurd sample rate", variant (mono16, [] (WavSpec& s) { s.rate = 4000000000u; }),
          Status::badSampleRate },
        { "no channels", variant (mono16, [] (WavSpec& s) { s.channels = 0; }), Status::badChannelCount },
        { "nine channels", makeWav (pcm (9, 16, pcm16 (std::vector<int> (9, 1)))), Status::badChannelCount },
        { "8 bits", makeWav (pcm (1, 8, { 1, 2, 3 })), Status::unsupportedBits },
        { "64-bit float", variant (floats ({ 0.0f, 0.0f }, 1), [] (WavSpec& s) { s.bits = 64; }),
          Status::unsupportedBits },
        { "extensible pcm24 stereo",
          variant (pcm (2, 24, pcm24 ({ -8388608, 8388607 })), [] (WavSpec& s) { s.extensible = true; }),
          Status::unsupportedFormat },
        { "extensible float", variant (floats ({ 0.125f }, 1), [] (WavSpec& s) { s.extensible = true; }),
          Status::unsupportedFormat },
        { "ADPCM", variant (mono16, [] (WavSpec& s) { s.format = 2; }), Status::unsupportedFormat },
        { "extensible of unknown sub-format",
          variant (mono16,
                   [] (WavSpec& s)
                   {
                       s.extensible = true;
                       // Flips the last byte of the 14-byte tail, so the sub-format is not
                       // recognised even though the format field is 1.
                       s.badGuid = true;
                   }),
          Status::unsupportedFormat },
        { "extensible too short",
          variant (mono16,
                   [] (WavSpec& s)
                   {
                       s.extensible = true;
                       // Cuts the 40-byte extensible body to 24 bytes, dropping the sub-format
                       // bytes that follow.
                       s.formatSize = 24;
                   }),
          Status::unsupportedFormat },
        { "data size beyond the cap", variant (mono16, [] (WavSpec& s) { s.dataSize = 0xFFFFFFF0; }),
          Status::tooLarge },
        { "empty data", variant (mono16, [] (WavSpec& s) { s.data.clear(); }), Status::noSamples },
        { "NaN sample", makeWav (floats ({ 0.5f, std::numeric_limits<float>::quiet_NaN() }, 1)),
          Status::nonFiniteSample },
        { "infinite sample", makeWav (floats ({ -std::numeric_limits<float>::infinity() }, 1)),
          Status::nonFiniteSample },
        { "huge finite sample", makeWav (floats ({ 0.5f, 3.0e38f }, 1)), Status::sampleOutOfRange },
        { "sample of 1e4", makeWav (floats ({ -1.0e4f }, 1)), Status::sampleOutOfRange },
        { "loudest sample allowed", makeWav (floats ({ 16.0f, -16.0f }, 1)), Status::ok, 1, { 16.0, -16.0 } },
    };

    // A chunk claiming nearly 4 GiB before the format chunk ends the walk cleanly.
    Bytes huge = makeWav (mono16);
    // The little-endian size bytes F0 FF FF FF give 0xFFFFFFF0, so the next chunk offset lands far
    // past the end of the file. The real fmt chunk, right behind these 8 bytes, is never reached.
    Bytes junk = { 'j', 'u', 'n', 'k', 0xF0, 0xFF, 0xFF, 0xFF };
    // Offset 12 is just after "WAVE", so this chunk comes first. The RIFF size field is left as it
    // was before the insertion.
    huge.insert (huge.begin() + 12, junk.begin(), junk.end());
    // Added after the list is built because the image is edited in place before it goes in.
    list.push_back ({ "chunk size near 4 GiB", huge, Status::missingFormat });
    return list;
}
} // namespace

// Each case is written to its own file and read by a fresh reader. A truncated read counts as a
// success: read returns true and the samples that are present stay loaded.
TEST (WavFileReader, ByteImageTable)
{
    TempDir dir;
    int index = 0;
    for (const auto& c : cases())
    {
        SCOPED_TRACE (c.name);
        // The running index gives every case a distinct file name inside one TempDir.
        const auto path = dir.write ("case" + std::to_string (index++) + ".wav", c.bytes);
        const bool success = c.expected == Status::ok || c.expected == Status::truncated;

        WavFileReader reader;
        EXPECT_EQ (reader.read (path.c_str()), success);
        // describe turns the status into text, so a failure message names it.
        EXPECT_EQ (reader.getStatus(), c.expected) << WavFileReader::describe (reader.getStatus());
        EXPECT_EQ (reader.isLoaded(), success);
        if (!success)
        {
            // A failed read leaves no sample buffer and a count of 0, even when the failure is
            // found only after the samples are decoded.
            EXPECT_EQ (reader.getSamples(), nullptr);
            EXPECT_EQ (reader.getNumSamples(), 0);
            // The header check agrees, except on sample values it does not look at.
            if (c.expected != Status::nonFiniteSample && c.expected != Status::sampleOutOfRange)
            {
                // A separate reader makes the probe result independent of whatever state the
                // failed read left.
                EXPECT_FALSE (WavFileReader().probe (path.c_str()));
            }
            continue;
        }

        // probe accepts every file that read accepts, truncated ones included.
        EXPECT_TRUE (WavFileReader().probe (path.c_str()));
        EXPECT_EQ (reader.getNumChannels(), c.channels);
        EXPECT_EQ (reader.getSampleRate(), 48000);
        // A sampleCount of -1 skips the count check.
        if (c.sampleCount >= 0)
        {
            EXPECT_EQ (reader.getNumSamples(), c.sampleCount);
        }
        for (size_t i = 0; i < c.samples.size(); ++i)
            EXPECT_DOUBLE_EQ (reader.getSample ((int) i), c.samples[i]) << "sample " << i;
    }
}

// A directory, a missing file, an empty path and a device or FIFO all give notFound from read and
// false from probe. A FIFO with no writer blocks on open under POSIX and /dev/zero never ends, so
// both have to be turned down before any data is read.
TEST (WavFileReader, OnlyRegularFilesAreOpened)
{
    TempDir dir;
    std::vector<std::string> paths{ dir.path.string(), (dir.path / "missing.wav").string(), std::string() };
#ifdef _WIN32
    paths.push_back ("NUL"); // a device
#else
    const auto fifo = (dir.path / "pipe.wav").string();
    // If the FIFO cannot be created the test stops, since the loop would then check a missing file
    // twice.
    ASSERT_EQ (::mkfifo (fifo.c_str(), 0600), 0);
    paths.push_back (fifo);
    paths.push_back ("/dev/zero");
#endif

    for (const auto& path : paths)
    {
        WavFileReader reader;
        EXPECT_FALSE (reader.read (path.c_str())) << path;
        EXPECT_EQ (reader.getStatus(), Status::notFound) << path;
        EXPECT_FALSE (reader.probe (path.c_str())) << path;
    }
    WavFileReader reader;
    // A null path makes read return false. The status is not checked here.
    EXPECT_FALSE (reader.read (nullptr));
}

TEST (WavFileReader, PathsOfAnyLength)
{
    TempDir dir;
    auto folder = dir.path;
    for (int i = 0; i < 4; ++i)
        folder /= std::string (90, (char) ('a' + i));
    // Four folder names of 90 characters push the full path past 360 characters, which the
    // ASSERT_GT below confirms.
    std::filesystem::create_directories (folder);
    // Paths reach the reader as UTF-8, as the processor keeps them.
    const auto file = folder / std::filesystem::u8path ("impulse \xc3\xa9.wav");
    const auto path = file.u8string();
    ASSERT_GT (path.size(), 360u);
    std::ofstream (file, std::ios::binary)
        << std::string (reinterpret_cast<const char*> (makeWav (pcm (1, 16, pcm16 ({ 5 }))).data()), 46);

    WavFileReader reader;
    EXPECT_TRUE (reader.read (path.c_str()));
    EXPECT_EQ (reader.getNumSamples(), 1);
}

TEST (WavFileReader, AccessorsOutsideTheSamples)
{
    WavFileReader reader;
    // Before any read, the accessors report 1 channel, rate 0 and a sample value of 0.
    EXPECT_EQ (reader.getNumChannels(), 1);
    EXPECT_EQ (reader.getSampleRate(), 0);
    EXPECT_EQ (reader.getSample (0), 0.0);

    TempDir dir;
    const auto path = dir.write ("a.wav", makeWav (pcm (2, 16, pcm16 ({ 32767, 32767, 32767, 32767 }))));
    ASSERT_TRUE (reader.read (path.c_str()));
    // Index -1 and index 4 fall outside the 4 loaded samples and read as 0.0.
    EXPECT_EQ (reader.getSample (-1), 0.0);
    EXPECT_EQ (reader.getSample (4), 0.0);
    // 32767 divided by 32767 gives exactly 1.0.
    EXPECT_EQ (reader.getSample (3), 1.0);

    // A frame limit reads the first frames only.
    ASSERT_TRUE (reader.read (path.c_str(), 1));
    // A limit of one frame on a stereo file gives 2 samples, one per channel. This second read
    // replaces the first load.
    EXPECT_EQ (reader.getNumSamples(), 2);

    reader.release();
    EXPECT_FALSE (reader.isLoaded());
    EXPECT_EQ (reader.getSamples(), nullptr);
    // After release the channel count goes back to the default of 1.
    EXPECT_EQ (reader.getNumChannels(), 1);
}
