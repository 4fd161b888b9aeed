// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// The length of the strict UTF-8 sequence (RFC 3629: shortest form, no surrogates, nothing
// above U+10FFFF) that starts at p, with left bytes from p on; 0 when the byte at p starts
// none, or the sequence is cut short by the end.
inline size_t utf8SequenceAt (const unsigned char* p, size_t left) noexcept
{
    const unsigned c = p[0];
    if (c < 0x80)
        return 1;
    size_t n = 0;
    unsigned low = 0x80, high = 0xbf; // the range of the second byte
    if (c >= 0xc2 && c <= 0xdf)
        n = 2;
    else if (c >= 0xe0 && c <= 0xef)
    {
        n = 3;
        low = c == 0xe0 ? 0xa0 : 0x80;
        high = c == 0xed ? 0x9f : 0xbf;
    }
    else if (c >= 0xf0 && c <= 0xf4)
    {
        n = 4;
        low = c == 0xf0 ? 0x90 : 0x80;
        high = c == 0xf4 ? 0x8f : 0xbf;
    }
    if (n == 0 || n > left || p[1] < low || p[1] > high)
        return 0;
    for (size_t i = 2; i < n; ++i)
        if ((p[i] & 0xc0) != 0x80)
            return 0;
    return n;
}
