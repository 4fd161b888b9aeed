// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the cabinet impulse bank: five cabinets, nine microphones and twelve microphone positions,
// each an impulse of 8192 samples at 96 kHz, modelled from the loudspeakers, cabinets,
// microphones and room described in CabinetModels.h. Writes 32-bit little-endian floats in bank
// order (cabinet, microphone, position, sample). Deterministic: no input, no randomness beyond a
// fixed-seed noise source.
#include "BankPreparation.h"
#include "Recording.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace cabinetbank;

namespace
{
bool writeLittleEndian (const std::string& path, const std::vector<float>& bank)
{
    std::vector<unsigned char> bytes (bank.size() * 4);
    for (std::size_t i = 0; i < bank.size(); ++i)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &bank[i], 4);
        for (int b = 0; b < 4; ++b)
            bytes[i * 4 + (std::size_t) b] = (unsigned char) (bits >> (8 * b));
    }
    // Written beside the target and renamed, so an interrupted run never leaves a short file.
    const std::string partial = path + ".partial";
    std::FILE* f = std::fopen (partial.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool written = std::fwrite (bytes.data(), 1, bytes.size(), f) == bytes.size();
    const bool closed = std::fclose (f) == 0;
    return written && closed && std::rename (partial.c_str(), path.c_str()) == 0;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }

    std::vector<std::vector<double>> recordings (impulseCount);
    for (int cabinet = 0; cabinet < cabinetCount; ++cabinet)
        for (int position = 0; position < positionCount; ++position)
        {
            const MicrophoneField field = computeMicrophoneField (cabinet, position);
            for (int microphone = 0; microphone < microphoneCount; ++microphone)
                recordings[(std::size_t) ((cabinet * microphoneCount + microphone) * positionCount
                                          + position)] = recordImpulse (field, microphones[microphone]);
        }

    const std::vector<float> bank = prepareBank (recordings);
    const std::string problem = checkBank (bank);
    if (!problem.empty())
    {
        std::fprintf (stderr, "cabinet bank: %s\n", problem.c_str());
        return 1;
    }
    if (!writeLittleEndian (argv[1], bank))
    {
        std::fprintf (stderr, "cabinet bank: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
