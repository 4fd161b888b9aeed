// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/CabinetBank.h"

#include "resources/EmbeddedData.h"

#include <algorithm>

// Declares the linker symbols that mark the start and end of the impulse bank, and the accessor
// cellaro_cabinet_impulses_blob() that returns them as a pointer and byte count.
CELLARO_EMBEDDED_BLOB (cellaro_cabinet_impulses)

// The generator writes little-endian floats; the blob is read in place.
static_assert (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the cabinet bank is stored little-endian");

namespace
{
const float* bankData() noexcept
{
    // A function-local static, so the size check runs only on the first call. The bank must be
    // exactly 45 x 12 x 8192 x 4 = 17,694,720 bytes. Any other size stores null, and every later
    // call then gets silence.
    static const float* const data = []() -> const float*
    {
        const EmbeddedBlob blob = cellaro_cabinet_impulses_blob();
        // The blob is 64-byte aligned, so its floats can be read where they lie.
        return blob.size == CabinetBank::byteSize ? reinterpret_cast<const float*> (blob.data) : nullptr;
    }();
    return data;
}

// A zero-filled impulse of the full 8192 samples. Callers can read impulseLength samples even when
// the bank is invalid.
const float silentImpulse[CabinetBank::impulseLength] = {};
} // namespace

bool CabinetBank::isValid() noexcept
{
    return bankData() != nullptr;
}

const float* CabinetBank::impulse (int record, int position) noexcept
{
    const float* data = bankData();
    if (data == nullptr)
        return silentImpulse;
    // A bad record is replaced by record 27, but a bad position is clamped instead: position 15
    // reads 11, and -3 reads 0.
    if (record < 0 || record >= recordCount)
        record = fallbackRecord;
    position = std::clamp (position, 0, positionCount - 1);
    // Records are stored one after another, each with its twelve positions in a row. For example,
    // record 27 at position 6 starts (27 x 12 + 6) x 8192 = 2,703,360 floats in.
    return data + ((std::size_t) record * positionCount + (std::size_t) position) * impulseLength;
}

const float* CabinetBank::impulse (int cabinet, int microphone, int position) noexcept
{
    // Each index is checked on its own. Cabinet 0 with microphone 12 falls back, even though 0 x 9
    // + 12 would land inside the record range.
    const bool inTable =
        cabinet >= 0 && cabinet < cabinetCount && microphone >= 0 && microphone < microphoneCount;
    return impulse (inTable ? cabinet * microphoneCount + microphone : fallbackRecord, position);
}

int CabinetBank::recordForKey (int key) noexcept
{
    // Key 35 gives cabinet 2 and microphone 4, which is record 22. A key ending in 0, such as 40,
    // gives microphone -1 and falls back. Key 59 gives record 44, the last one.
    const int cabinet = key / 10 - 1;
    const int microphone = key % 10 - 1;
    const bool valid = key >= 11 && key <= 59 && microphone >= 0;
    return valid ? cabinet * microphoneCount + microphone : fallbackRecord;
}
