// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

// Reads a RIFF/WAVE file of the plain format tags, integer PCM (1) or IEEE float (3), into
// interleaved doubles: 16- and 24-bit samples are integers whichever the tag, 32-bit ones
// integers or floats by the tag. Integers land in -1..1 (true two's complement), floats as
// they are within +-maxSampleMagnitude. WAVE_FORMAT_EXTENSIBLE files are refused.
//
// Every header is treated as hostile: chunks are walked by their sizes with 64-bit bounds
// checks, the format must be self-consistent, counts are capped, and nothing is allocated
// beyond what the file really holds. Each failure is a Status, never a crash. Samples are
// decoded byte by byte as little-endian, so the host's byte order does not matter.
//
// Plain standard library (no JUCE), so the reader can be fuzzed on its own. One thread at a
// time per reader; nothing is cached between calls.
class WavFileReader
{
public:
    enum class Status
    {
        ok,
        truncated, // success, but the data chunk claims more bytes than the file holds
        notFound,  // missing, or not a regular file (directory, FIFO, device)
        cannotOpen,
        empty,
        notRiffWave,
        badChunk, // a chunk header or size that does not fit the file
        missingFormat,
        missingData,
        unsupportedFormat, // neither the PCM nor the IEEE float tag (extensible files too)
        unsupportedBits,   // not 16, 24 or 32 bits
        badChannelCount,   // 0 or more than maxChannels
        badSampleRate,     // outside minSampleRate..maxSampleRate
        badBlockAlign,     // not channels x bytes per sample
        tooLarge,          // the data claims more than maxFrames frames
        noSamples,
        nonFiniteSample,  // a float sample is NaN or infinite
        sampleOutOfRange, // a float sample beyond +-maxSampleMagnitude
        readError
    };

    static constexpr int maxChannels = 8;
    static constexpr uint32_t minSampleRate = 1000;
    static constexpr uint32_t maxSampleRate = 768000;
    /** Float samples beyond this (+24 dBFS) are refused: real impulse responses stay near 1,
        and an impulse far louder would drive the convolution out of range. */
    static constexpr double maxSampleMagnitude = 16.0;
    /** Ten minutes at 384 kHz. */
    static constexpr int64_t maxFrames = int64_t (10) * 60 * 384000;

    WavFileReader() = default;

    /** Checks the header only: true when read() would find samples it can decode. Holds no
        samples afterwards. path is UTF-8. */
    bool probe (const char* path);

    /** Reads the header and the samples, at most frameLimit frames of them (the rest of the
        file is skipped). True on success, including a truncated data chunk. */
    bool read (const char* path, int64_t frameLimit = maxFrames);

    /** The same on a stream positioned at the file's first byte. */
    bool probe (std::istream& stream);
    bool read (std::istream& stream, int64_t frameLimit = maxFrames);

    /** Frees the samples. */
    void release();

    Status getStatus() const noexcept { return status; }
    /** True after a read that found fewer data bytes than the header claims. */
    bool wasTruncated() const noexcept { return status == Status::truncated; }
    static const char* describe (Status status) noexcept;

    /** The sample at index, or 0 when not loaded or outside 0..getNumSamples() - 1. */
    double getSample (int index) const noexcept;
    /** Interleaved samples, or nullptr when not loaded. */
    const double* getSamples() const noexcept { return loaded ? samples.data() : nullptr; }
    bool isLoaded() const noexcept { return loaded; }
    /** Samples over all channels (frames x channels) held, or 0 when not loaded. After a
        probe: the count the header describes. */
    int getNumSamples() const noexcept { return loaded || probed ? sampleCount : 0; }
    /** Channels of the samples held, or 1 when not loaded. */
    int getNumChannels() const noexcept { return loaded || probed ? channels : 1; }
    /** Frames per second of the samples held, or 0 when not loaded. */
    int getSampleRate() const noexcept { return loaded || probed ? (int) sampleRate : 0; }
    int getBitsPerSample() const noexcept { return bitsPerSample; }
    bool isFloat() const noexcept { return floatingPoint; }

private:
    struct Layout
    {
        uint64_t dataOffset = 0;
        uint64_t dataBytes = 0; // what the file really holds
        bool truncated = false;
    };

    bool fail (Status reason);
    bool openAndParse (const char* path, bool withSamples, int64_t frameLimit);
    bool parse (std::istream& stream, bool withSamples, int64_t frameLimit);
    bool parseHeader (std::istream& stream, uint64_t fileSize, Layout& layout);
    bool parseFormat (const unsigned char* body);
    bool readSamples (std::istream& stream, const Layout& layout, int64_t frames);

    Status status = Status::noSamples;
    bool loaded = false;
    bool probed = false;
    int channels = 1;
    uint32_t sampleRate = 0;
    int bitsPerSample = 0;
    bool floatingPoint = false;
    int sampleCount = 0;
    std::vector<double> samples;
};
