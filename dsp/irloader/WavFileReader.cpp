// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/irloader/WavFileReader.h"

#include "dsp/common/RegularFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <istream>

namespace
{
constexpr uint16_t formatPcm = 1;
constexpr uint16_t formatFloat = 3;
// The two format tags accepted from the fmt chunk. Only the first basicFormatSize bytes of the fmt
// body are read, and any extension after them is skipped by the chunk walk.
constexpr uint32_t basicFormatSize = 16;

// Samples are read in blocks of at most 64 KiB, so the read buffer stays small however long the
// data is.
constexpr size_t readChunkBytes = 1 << 16;

uint16_t le16 (const unsigned char* p) noexcept
{
    // Assembles the bytes little-endian, whatever the host's byte order. For example, bytes 0x34
    // 0x12 give 0x1234.
    return (uint16_t) (p[0] | (p[1] << 8));
}

uint32_t le32 (const unsigned char* p) noexcept
{
    return (uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24);
}

bool hasTag (const unsigned char* p, const char* tag) noexcept
{
    return std::memcmp (p, tag, 4) == 0;
}

// Returns true only when all count bytes arrived from offset.
bool readAt (std::istream& stream, uint64_t offset, unsigned char* into, size_t count)
{
    // An earlier read that hit the end leaves eofbit or failbit set, and seekg would then fail.
    // Clearing first lets every read start from a known offset.
    stream.clear();
    stream.seekg ((std::streamoff) offset, std::ios::beg);
    if (!stream)
        return false;
    stream.read (reinterpret_cast<char*> (into), (std::streamsize) count);
    return (size_t) stream.gcount() == count;
}

// Integers map their negative full scale onto -1 and their positive one onto +1.
double decode16 (const unsigned char* p) noexcept
{
    const int v = (int16_t) le16 (p);
    // Each sign has its own divisor, so both ends map exactly: -32768 gives -1.0, 32767 gives +1.0
    // and 0 gives 0.
    return v <= 0 ? v / 32768.0 : v / 32767.0;
}

double decode24 (const unsigned char* p) noexcept
{
    int32_t v = (int32_t) ((uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16));
    // Sign-extends the 24-bit value by hand. For example, 0xFFFFFF becomes -1 and 0x800000 becomes
    // -8388608, which maps to -1.0.
    if (v & 0x800000)
        v -= 0x1000000;
    return v <= 0 ? v / 8388608.0 : v / 8388607.0;
}

double decode32 (const unsigned char* p) noexcept
{
    const int32_t v = (int32_t) le32 (p);
    return v <= 0 ? v / 2147483648.0 : v / 2147483647.0;
}

double decodeFloat (const unsigned char* p) noexcept
{
    const uint32_t bits = le32 (p);
    float value;
    // Copies the bits into a float rather than casting the pointer, so the bytes already put in
    // host order are reinterpreted without aliasing.
    std::memcpy (&value, &bits, sizeof (value));
    return (double) value;
}
} // namespace

const char* WavFileReader::describe (Status s) noexcept
{
    switch (s)
    {
        case Status::ok:
            return "ok";
        case Status::truncated:
            return "data chunk truncated";
        case Status::notFound:
            return "not a regular file";
        case Status::cannotOpen:
            return "cannot open";
        case Status::empty:
            return "empty file";
        case Status::notRiffWave:
            return "not a RIFF/WAVE file";
        case Status::badChunk:
            return "chunk outside the file";
        case Status::missingFormat:
            return "no format chunk";
        case Status::missingData:
            return "no data chunk";
        case Status::unsupportedFormat:
            return "unsupported sample format";
        case Status::unsupportedBits:
            return "unsupported bit depth";
        case Status::badChannelCount:
            return "unsupported channel count";
        case Status::badSampleRate:
            return "unsupported sample rate";
        case Status::badBlockAlign:
            return "inconsistent block align";
        case Status::tooLarge:
            return "data too large";
        case Status::noSamples:
            return "no samples";
        case Status::nonFiniteSample:
            return "sample not finite";
        case Status::sampleOutOfRange:
            return "sample level beyond +24 dBFS (16 times full scale)";
        case Status::readError:
            return "read error";
    }
    // Every enumerator returns above, so this is reached only for a value cast into Status from
    // outside the enum.
    return "unknown";
}

bool WavFileReader::fail (Status reason)
{
    // Always returns false, so callers can write return fail (...). It also drops any samples,
    // both flags and the count, so a failed call never leaves old data visible.
    status = reason;
    release();
    sampleCount = 0;
    return false;
}

void WavFileReader::release()
{
    // Swapping with an empty vector frees the capacity too, which clear() would keep.
    std::vector<double>().swap (samples);
    loaded = false;
    probed = false;
}

double WavFileReader::getSample (int index) const noexcept
{
    // Out-of-range indexes and an unloaded reader give silence rather than undefined access.
    if (!loaded || index < 0 || index >= sampleCount)
        return 0.0;
    return samples[(size_t) index];
}

bool WavFileReader::probe (const char* path)
{
    return openAndParse (path, false, maxFrames);
}

bool WavFileReader::read (const char* path, int64_t frameLimit)
{
    return openAndParse (path, true, frameLimit);
}

bool WavFileReader::probe (std::istream& stream)
{
    return parse (stream, false, maxFrames);
}

bool WavFileReader::read (std::istream& stream, int64_t frameLimit)
{
    return parse (stream, true, frameLimit);
}

bool WavFileReader::openAndParse (const char* path, bool withSamples, int64_t frameLimit)
{
    release();
    if (path == nullptr || *path == 0)
        return fail (Status::notFound);

    // Opened once, without waiting, and checked on the descriptor: a FIFO or device put in
    // the path's place at any moment is refused, never waited on or streamed.
    RegularFile file;
    switch (file.open (path))
    {
        case RegularFile::Status::ok:
            break;
        case RegularFile::Status::notFound:
        case RegularFile::Status::notRegular:
            return fail (Status::notFound);
        default:
            return fail (Status::cannotOpen);
    }
    // Parses through the descriptor that has already been checked, so the path is never opened a
    // second time.
    RegularFile::StreamBuffer buffer (file);
    std::istream stream (&buffer);
    return parse (stream, withSamples, frameLimit);
}

bool WavFileReader::parse (std::istream& stream, bool withSamples, int64_t frameLimit)
{
    release();
    sampleCount = 0;

    stream.clear();
    // The file size comes from seeking to the end. Every chunk bound below is checked against it
    // rather than against the sizes the header claims.
    stream.seekg (0, std::ios::end);
    const std::streamoff end = stream.tellg();
    if (!stream || end < 0)
        return fail (Status::readError);
    if (end == 0)
        return fail (Status::empty);

    Layout layout;
    if (!parseHeader (stream, (uint64_t) end, layout))
        return false;

    // Never zero here, because parseFormat has required at least one channel and at least 16 bits.
    const uint64_t blockAlign = (uint64_t) channels * (uint64_t) (bitsPerSample / 8);
    const int64_t frames =
        std::min ((int64_t) (layout.dataBytes / blockAlign), std::max<int64_t> (frameLimit, 0));
    if (frames <= 0)
        return fail (Status::noSamples);
    // Fits an int: maxFrames times maxChannels is 1,843,200,000, below 2,147,483,647.
    sampleCount = (int) (frames * channels);

    if (!withSamples)
    {
        // A probe records the counts and format but allocates no samples.
        probed = true;
        status = Status::ok;
        return true;
    }

    if (!readSamples (stream, layout, frames))
        return false;
    loaded = true;
    // A truncated data chunk still succeeds, with the samples that were really present.
    status = layout.truncated ? Status::truncated : Status::ok;
    return true;
}

bool WavFileReader::parseHeader (std::istream& stream, uint64_t fileSize, Layout& layout)
{
    unsigned char riff[12];
    // A file shorter than the 12-byte RIFF header is refused before any read.
    if (fileSize < sizeof (riff) || !readAt (stream, 0, riff, sizeof (riff)))
        return fail (Status::notRiffWave);
    if (!hasTag (riff, "RIFF") || !hasTag (riff + 8, "WAVE"))
        return fail (Status::notRiffWave);

    // Walk the chunks by their sizes (padded to even), ignoring the RIFF size, which
    // writers often get wrong; the file's real size bounds everything.
    bool haveFormat = false, haveData = false;
    uint64_t claimedDataBytes = 0;
    uint64_t offset = sizeof (riff);
    // Stops once both chunks are found, or when fewer than 8 bytes remain for another chunk
    // header.
    while (offset + 8 <= fileSize && !(haveFormat && haveData))
    {
        unsigned char header[8];
        if (!readAt (stream, offset, header, sizeof (header)))
            return fail (Status::readError);
        // Widened to 64 bits, so body + size cannot overflow even for a size near 4 GiB.
        const uint64_t size = le32 (header + 4);
        const uint64_t body = offset + 8;

        if (hasTag (header, "fmt ") && !haveFormat)
        {
            // Unlike the data chunk, the fmt chunk must lie wholly inside the file.
            if (size < basicFormatSize || body + size > fileSize)
                return fail (Status::badChunk);
            unsigned char format[basicFormatSize] = {};
            const auto bytes = basicFormatSize;
            if (!readAt (stream, body, format, bytes))
                return fail (Status::readError);
            if (!parseFormat (format))
                return false;
            haveFormat = true;
        }
        else if (hasTag (header, "data") && !haveData)
        {
            haveData = true;
            layout.dataOffset = body;
            claimedDataBytes = size;
            // The data chunk is clipped to what the file really holds. The difference is kept only
            // as the truncated flag.
            layout.dataBytes = std::min (size, fileSize - body);
            layout.truncated = size > layout.dataBytes;
        }
        // Odd sizes are padded by one byte. For example, a 7-byte chunk body at offset 20 puts the
        // next header at 28. A repeated fmt or data chunk is skipped by this step, so only the
        // first one counts.
        offset = body + size + (size & 1);
    }

    if (!haveFormat)
        return fail (Status::missingFormat);
    if (!haveData)
        return fail (Status::missingData);

    const uint64_t blockAlign = (uint64_t) channels * (uint64_t) (bitsPerSample / 8);
    // Checks the claimed size, not the clipped one, so a header announcing too many frames is
    // refused even when the file is short.
    if (claimedDataBytes / blockAlign > (uint64_t) maxFrames)
        return fail (Status::tooLarge);
    return true;
}

bool WavFileReader::parseFormat (const unsigned char* body)
{
    uint16_t format = le16 (body);
    const uint16_t channelCount = le16 (body + 2);
    const uint32_t rate = le32 (body + 4);
    const uint16_t blockAlign = le16 (body + 12);
    const uint16_t bits = le16 (body + 14);

    // Only the two plain tags. The tag says nothing more about the samples than whether a
    // 32-bit sample is a float: 16- and 24-bit samples are integers whatever the tag.
    if (format != formatPcm && format != formatFloat)
        return fail (Status::unsupportedFormat);
    // A float tag with 16 or 24 bits is still decoded as integers. Only tag 3 together with 32
    // bits selects float decoding.
    const bool isFloatFormat = format == formatFloat && bits == 32;
    if (bits != 16 && bits != 24 && bits != 32)
        return fail (Status::unsupportedBits);
    if (channelCount == 0 || channelCount > maxChannels)
        return fail (Status::badChannelCount);
    if (rate < minSampleRate || rate > maxSampleRate)
        return fail (Status::badSampleRate);
    // For example, stereo 24-bit requires a block align of 2 × 3 = 6.
    if (blockAlign != channelCount * (bits / 8))
        return fail (Status::badBlockAlign);

    channels = channelCount;
    sampleRate = rate;
    bitsPerSample = bits;
    floatingPoint = isFloatFormat;
    return true;
}

bool WavFileReader::readSamples (std::istream& stream, const Layout& layout, int64_t frames)
{
    const size_t bytesPerSample = (size_t) bitsPerSample / 8;
    const size_t frameBytes = bytesPerSample * (size_t) channels;
    // Allocated to sampleCount, which parse has already bounded by the bytes present in the file.
    samples.assign ((size_t) sampleCount, 0.0);

    stream.clear();
    // parseHeader leaves the stream at its last chunk header, so the data offset is sought again
    // here.
    stream.seekg ((std::streamoff) layout.dataOffset, std::ios::beg);
    if (!stream)
        return fail (Status::readError);

    // For example, stereo 24-bit has 6-byte frames, giving 10922 frames and a 65532-byte buffer
    // per pass. The buffer always holds whole frames.
    const size_t framesPerChunk = std::max<size_t> (1, readChunkBytes / frameBytes);
    std::vector<unsigned char> buffer (framesPerChunk * frameBytes);
    size_t written = 0;
    for (int64_t done = 0; done < frames;)
    {
        const size_t count = (size_t) std::min<int64_t> ((int64_t) framesPerChunk, frames - done);
        const size_t bytes = count * frameBytes;
        stream.read (reinterpret_cast<char*> (buffer.data()), (std::streamsize) bytes);
        // A short read fails the whole load, even though the chunk bounds were checked, because
        // the stream itself may still fail.
        if ((size_t) stream.gcount() != bytes)
            return fail (Status::readError);

        const unsigned char* p = buffer.data();
        const size_t values = count * (size_t) channels;
        double* out = samples.data() + written;
        if (floatingPoint)
        {
            for (size_t i = 0; i < values; ++i, p += 4)
            {
                const double v = decodeFloat (p);
                // NaN and infinity are checked first, since std::abs on NaN would slip past the
                // magnitude test.
                if (!std::isfinite (v))
                    return fail (Status::nonFiniteSample);
                if (std::abs (v) > maxSampleMagnitude)
                    return fail (Status::sampleOutOfRange);
                out[i] = v;
            }
        }
        else if (bytesPerSample == 2)
        {
            for (size_t i = 0; i < values; ++i, p += 2)
                out[i] = decode16 (p);
        }
        else if (bytesPerSample == 3)
        {
            for (size_t i = 0; i < values; ++i, p += 3)
                out[i] = decode24 (p);
        }
        else
        {
            // Reached only for 32-bit integers, since parseFormat admits only 16, 24 or 32 bits.
            for (size_t i = 0; i < values; ++i, p += 4)
                out[i] = decode32 (p);
        }
        written += values;
        done += (int64_t) count;
    }
    return true;
}
