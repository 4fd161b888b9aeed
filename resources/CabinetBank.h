// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// The cabinet impulse bank: five cabinets, nine microphones per cabinet and twelve microphone
// positions per pair, each an impulse of 8192 samples at 96 kHz. The data is generated at build
// time and linked into the binary; every instance reads the same read-only copy in place.
//
// Records are cabinet x 9 + microphone; positions 0..5 are straight and 6..11 angled, each half
// ordered (near, axis 0), (near, 0.5), (near, 1), (far, 0), (far, 0.5), (far, 1).
class CabinetBank
{
public:
    static constexpr int cabinetCount = 5;
    static constexpr int microphoneCount = 9;
    static constexpr int recordCount = cabinetCount * microphoneCount;
    static constexpr int positionCount = 12;
    static constexpr int impulseLength = 8192;
    static constexpr double sampleRate = 96000.0;
    static constexpr std::size_t byteSize =
        (std::size_t) recordCount * positionCount * impulseLength * sizeof (float);

    // The record that out-of-table selections fall back to (cabinet 3, microphone 0).
    static constexpr int fallbackRecord = 27;

    // Whether the linked data has the bank's size; checked once.
    static bool isValid() noexcept;

    // First of the impulse's 8192 samples. A record outside 0..44 selects the fallback record and
    // a position outside 0..11 the nearest one. Never null: without valid data, a silent impulse.
    static const float* impulse (int record, int position) noexcept;

    // The same for a cabinet and microphone; either outside its table selects the fallback record.
    static const float* impulse (int cabinet, int microphone, int position) noexcept;

    // The cabinet's record key: cabinet x 10 + microphone + 11 selects record cabinet x 9 +
    // microphone; any other key (20, 30, 40, 50, anything outside 11..59) the fallback record.
    static int recordForKey (int key) noexcept;
};
