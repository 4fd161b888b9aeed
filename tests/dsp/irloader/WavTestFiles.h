// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Byte images of WAV files built in the tests, and a scratch folder to write them to.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace wavtest
{
using Bytes = std::vector<uint8_t>;

inline void put16 (Bytes& b, uint32_t v)
{
    // Little-endian: the low byte goes first, and bits above 16 are dropped.
    b.push_back ((uint8_t) v);
    b.push_back ((uint8_t) (v >> 8));
}

inline void put32 (Bytes& b, uint32_t v)
{
    // Low half first keeps the 32-bit value in little-endian order.
    put16 (b, v & 0xFFFF);
    put16 (b, v >> 16);
}

inline void putTag (Bytes& b, const char* tag)
{
    // Copies exactly four characters and no terminator, so the tag must hold at least four.
    for (int i = 0; i < 4; ++i)
        b.push_back ((uint8_t) tag[i]);
}

inline Bytes pcm16 (const std::vector<int>& values)
{
    Bytes b;
    for (int v : values)
        put16 (b, (uint32_t) (uint16_t) (int16_t) v);
    return b;
}

inline Bytes pcm24 (const std::vector<int>& values)
{
    Bytes b;
    for (int v : values)
    {
        // The low three bytes of the 32-bit two's complement form: -1 gives FF FF FF and -8388608
        // gives 00 00 80.
        const auto u = (uint32_t) v;
        b.push_back ((uint8_t) u);
        b.push_back ((uint8_t) (u >> 8));
        b.push_back ((uint8_t) (u >> 16));
    }
    return b;
}

inline Bytes pcm32 (const std::vector<int32_t>& values)
{
    Bytes b;
    for (int32_t v : values)
        put32 (b, (uint32_t) v);
    return b;
}

inline Bytes float32 (const std::vector<float>& values)
{
    Bytes b;
    for (float v : values)
    {
        uint32_t u;
        // Copies the float's bit pattern unchanged, so NaN and infinity reach the file as they
        // are.
        std::memcpy (&u, &v, 4);
        put32 (b, u);
    }
    return b;
}

struct Chunk
{
    std::string tag;
    Bytes body;
};

// The defaults describe a valid mono 16-bit file at 48000 Hz. Each of the other fields lets a test
// break one thing.
struct WavSpec
{
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 48000;
    uint16_t bits = 16;
    int blockAlign = -1;     // -1: channels x bytes
    bool extensible = false; // format becomes the sub-format
    bool badGuid = false;
    int formatSize = -1; // -1: 16, or 40 when extensible
    Bytes data;
    int64_t dataSize = -1; // -1: data.size()
    // Extra chunks written, in list order, just before the format chunk or just before the data
    // chunk.
    std::vector<Chunk> beforeFormat, beforeData;
    bool omitFormat = false, omitData = false;
};

inline void putChunk (Bytes& b, const Chunk& c)
{
    putTag (b, c.tag.c_str());
    put32 (b, (uint32_t) c.body.size());
    b.insert (b.end(), c.body.begin(), c.body.end());
    // An odd body gets one zero pad byte that the size field does not count.
    if (c.body.size() & 1)
        b.push_back (0);
}

inline Bytes makeWav (const WavSpec& s)
{
    Bytes b;
    putTag (b, "RIFF");
    // Set to zero for now; the real size is written at the end, once all chunks are in place.
    put32 (b, 0); // patched below
    putTag (b, "WAVE");
    for (const auto& c : s.beforeFormat)
        putChunk (b, c);
    if (!s.omitFormat)
    {
        // For example, 2 channels at 24 bits give 6. The value is cast to 16 bits, as the field is
        // written.
        const uint16_t align = (uint16_t) (s.blockAlign >= 0 ? s.blockAlign : s.channels * (s.bits / 8));
        Bytes f;
        put16 (f, s.extensible ? 0xFFFE : s.format);
        put16 (f, s.channels);
        put32 (f, s.rate);
        // The byte rate is rate times align, which is 96000 for mono16. The product is computed in
        // 32 bits.
        put32 (f, s.rate * align);
        put16 (f, align);
        put16 (f, s.bits);
        // Four more fields follow bits, then the 14-byte tail, for a body of 16 + 10 + 14 = 40
        // bytes.
        if (s.extensible)
        {
            put16 (f, 22);
            put16 (f, s.bits);
            put32 (f, s.channels == 1 ? 4 : 3);
            put16 (f, s.format);
            const uint8_t tail[14] = { 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71 };
            f.insert (f.end(), tail, tail + 14);
            if (s.badGuid)
                f.back() ^= 0xFF;
        }
        if (s.formatSize >= 0)
            f.resize ((size_t) s.formatSize, 0);
        putChunk (b, { "fmt ", f });
    }
    for (const auto& c : s.beforeData)
        putChunk (b, c);
    if (!s.omitData)
    {
        putTag (b, "data");
        // The declared size may differ from the bytes written, which is how the truncated and
        // too-large cases are built. The data is never padded.
        put32 (b, (uint32_t) (s.dataSize >= 0 ? s.dataSize : (int64_t) s.data.size()));
        b.insert (b.end(), s.data.begin(), s.data.end());
    }
    // Everything after the 8-byte RIFF header, written little-endian into offsets 4 to 7.
    const auto riffSize = (uint32_t) (b.size() - 8);
    for (int i = 0; i < 4; ++i)
        b[(size_t) (4 + i)] = (uint8_t) (riffSize >> (8 * i));
    return b;
}

/** A mono or interleaved float file of the given frames. */
inline Bytes floatWav (const std::vector<float>& interleaved, uint16_t channels, uint32_t rate)
{
    WavSpec s;
    s.format = 3;
    s.bits = 32;
    s.channels = channels;
    s.rate = rate;
    s.data = float32 (interleaved);
    return makeWav (s);
}

/** A unique folder under the system's temporary folder, removed with its contents. */
class TempDir
{
public:
    TempDir()
    {
        std::random_device device;
        path = std::filesystem::temp_directory_path()
               / ("cellaro-test-" + std::to_string (device()) + std::to_string (device()));
        std::filesystem::create_directories (path);
    }
    ~TempDir()
    {
        std::error_code ignored;
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::filesystem::remove_all (path, ignored);
    }

    std::string write (const std::string& fileName, const Bytes& bytes) const
    {
        const auto file = path / fileName;
        std::ofstream out (file, std::ios::binary);
        out.write (reinterpret_cast<const char*> (bytes.data()), (std::streamsize) bytes.size());
        // Returns the full path as a string for read and probe. Write errors are not checked.
        return file.string();
    }

    std::filesystem::path path;
};
} // namespace wavtest
