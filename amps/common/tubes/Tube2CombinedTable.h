// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <vector>

// The two surfaces of a preamp tube table set with their components already mixed for one
// effective rate: per grid point the output and the next state side by side, in double. One
// extra row at each end of the input axis holds the linear extrapolation the cubic reading
// uses past an edge, and one extra column repeats the last state row, so the lookup needs no
// edge cases. Stored one state column after another: a lookup reads two runs of four
// neighbouring input points (one per state column), two or three cache lines instead of four
// rows' worth, which matters once other work has evicted the table. Built off the audio
// thread when a reader's rate changes and shared by every reader of the same tables and rate
// mix; read-only once built.
class Tube2CombinedTable
{
public:
    /** What the table is built from: the stored components and the mix of one rate. */
    struct Source
    {
        const float* outputSurface = nullptr;
        const float* stateSurface = nullptr;
        int xCount = 0, yCount = 0;
        float output0 = 0.0f, output1 = 0.0f, outputOffset = 0.0f;
        float state0 = 0.0f, state1 = 0.0f, stateOffset = 0.0f;

        bool operator== (const Source& other) const noexcept;
    };

    /** The table for source, built now unless a live one is shared already. Not on the audio
        thread (it may allocate and lock). */
    static std::shared_ptr<const Tube2CombinedTable> get (const Source& source);

    explicit Tube2CombinedTable (const Source& source);

    /** Grid point (i, j), i in -1 .. xCount, j in 0 .. yCount: output, state; point (i + 1, j)
        follows it, (i, j + 1) lies getColumnStride() values further on. */
    const double* point (int i, int j) const noexcept
    {
        return values.data() + (size_t) j * (size_t) columnStride + 2 * (size_t) (i + 1);
    }
    int getColumnStride() const noexcept { return columnStride; }

private:
    int columnStride = 0; // values per state column: 2 x (xCount + 2)
    std::vector<double> values;
};
