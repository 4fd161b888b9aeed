// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Length of every fade, ramp and crossfade by sample rate: about 23 to 46 ms whatever the
// rate, and always a power of two so that gain steps of 1/N are exact.
inline int fadeLengthForRate (double sampleRate) noexcept
{
    if (sampleRate < 34050.0)
        return 1024;
    if (sampleRate < 68000.0)
        return 2048;
    if (sampleRate < 136000.0)
        return 4096;
    return 8192;
}
