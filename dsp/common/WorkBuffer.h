// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <memory>

// A float work buffer that knows its real capacity. Callers may ask for a size with or
// without reallocation; it grows whenever the size exceeds what it holds, so nothing is
// ever written past its end whatever the sequence of requests. Growth is the only
// allocation reachable from the audio thread (a block longer than the host announced).
class WorkBuffer
{
public:
    /** Makes the buffer hold at least numSamples (fresh storage when reallocate is set) and
        zeroes the first numSamples values. */
    void allocate (int numSamples, bool reallocate)
    {
        const int wanted = std::max (numSamples, 0);
        if (reallocate || wanted > capacity)
        {
            data.reset (new float[(size_t) std::max (wanted, 1)]);
            capacity = wanted;
        }
        std::fill (data.get(), data.get() + wanted, 0.0f);
    }

    /** Grows to at least numSamples without clearing what is kept. */
    void ensure (int numSamples)
    {
        if (numSamples > capacity)
            allocate (numSamples, true);
    }

    float* get() noexcept { return data.get(); }
    const float* get() const noexcept { return data.get(); }
    int getCapacity() const noexcept { return capacity; }

private:
    std::unique_ptr<float[]> data;
    int capacity = 0;
};
