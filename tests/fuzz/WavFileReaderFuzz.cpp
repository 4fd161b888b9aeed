// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the WAV reader as a file's contents. Any crash, sanitizer report
// or broken promise of the reader (checked below) stops the fuzzer.
#include "dsp/irloader/WavFileReader.h"

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

namespace
{
void check (bool promise)
{
    if (!promise)
        __builtin_trap();
}

void checkReader (const WavFileReader& reader, bool success)
{
    check (reader.isLoaded() == success);
    if (!success)
    {
        check (reader.getSamples() == nullptr && reader.getNumSamples() == 0);
        return;
    }
    const int count = reader.getNumSamples();
    check (count > 0 && count % reader.getNumChannels() == 0);
    check (reader.getNumChannels() >= 1 && reader.getNumChannels() <= WavFileReader::maxChannels);
    check (reader.getSampleRate() > 0);
    check (reader.getSample (-1) == 0.0 && reader.getSample (count) == 0.0);
    for (int i = 0; i < count; ++i)
    {
        const double v = reader.getSamples()[i];
        check (std::isfinite (v) && std::abs (v) <= WavFileReader::maxSampleMagnitude);
        if (!reader.isFloat())
            check (v >= -1.0 && v <= 1.0);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const std::string bytes (reinterpret_cast<const char*> (data), size);

    std::istringstream probeStream (bytes);
    WavFileReader prober;
    const bool headerOk = prober.probe (probeStream);

    std::istringstream readStream (bytes);
    WavFileReader reader;
    const bool readOk = reader.read (readStream);
    checkReader (reader, readOk);
    // A file that reads has a header that probes; the reverse fails only on sample values.
    check (!readOk || headerOk);
    check (readOk || !headerOk || reader.getStatus() == WavFileReader::Status::nonFiniteSample
           || reader.getStatus() == WavFileReader::Status::sampleOutOfRange);

    std::istringstream limitedStream (bytes);
    const bool limitedOk = reader.read (limitedStream, 3);
    checkReader (reader, limitedOk);
    check (!limitedOk || reader.getNumSamples() <= 3 * reader.getNumChannels());
    return 0;
}
