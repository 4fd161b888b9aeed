// SPDX-License-Identifier: GPL-3.0-or-later
#include "amps/common/tubes/Tube2CombinedTable.h"

#include <algorithm>
#include <cstring>
#include <mutex>

// Builds one read-only table per distinct Source and shares it while anyone holds it. get keeps a
// mutex-guarded list of weak references, drops expired ones, and returns a live table whose Source
// matches byte for byte, else builds and records a new one. The constructor mixes each grid
// point's two components into (output, state), repeats the last state row once, extrapolates one
// row past each input edge, then stores the result one state column after another.
bool Tube2CombinedTable::Source::operator== (const Source& o) const noexcept
{
    // Byte comparison: surfaces match by address, not content, and the mix floats must match bit
    // for bit (0.0 and -0.0 differ).
    return std::memcmp (this, &o, sizeof (Source)) == 0;
}

std::shared_ptr<const Tube2CombinedTable> Tube2CombinedTable::get (const Source& source)
{
    // Live tables only: the last reader to let one go frees it.
    struct Entry
    {
        Source source;
        std::weak_ptr<const Tube2CombinedTable> table;
    };
    static std::mutex lock;
    static std::vector<Entry> entries;

    const std::lock_guard<std::mutex> guard (lock);
    entries.erase (
        std::remove_if (entries.begin(), entries.end(), [] (const Entry& e) { return e.table.expired(); }),
        entries.end());
    for (const auto& e : entries)
        if (e.source == source)
            if (auto shared = e.table.lock())
                return shared;
    // Built under the lock, so a second caller for the same source waits and then shares this
    // table.
    auto table = std::make_shared<const Tube2CombinedTable> (source);
    entries.push_back ({ source, table });
    return table;
}

Tube2CombinedTable::Tube2CombinedTable (const Source& s)
{
    // Mixed and extrapolated row by row, then stored column by column.
    const int nx = s.xCount, ny = s.yCount, size = nx * ny;
    // ny + 1 points per row, two doubles each; ny = 3 gives 8.
    const int rowStride = 2 * (ny + 1);
    std::vector<double> rows ((size_t) (nx + 2) * (size_t) rowStride, 0.0);
    // row(-1) is the first stored row and row(nx) the last, both extrapolation rows.
    auto row = [&rows, rowStride] (int i) { return rows.data() + (size_t) (i + 1) * (size_t) rowStride; };

    // Each component is mixed exactly as the reader would mix its interpolated values.
    for (int i = 0; i < nx; ++i)
    {
        double* r = row (i);
        for (int j = 0; j < ny; ++j)
        {
            const int n = i * ny + j;
            r[2 * j] = (double) s.output0 * (double) s.outputSurface[n]
                       + (double) s.output1 * (double) s.outputSurface[size + n] + (double) s.outputOffset;
            r[2 * j + 1] = (double) s.state0 * (double) s.stateSurface[n]
                           + (double) s.state1 * (double) s.stateSurface[size + n] + (double) s.stateOffset;
        }
        r[2 * ny] = r[2 * ny - 2];
        r[2 * ny + 1] = r[2 * ny - 1];
    }

    // Past an input edge the missing neighbour is the linear extrapolation of the last two.
    auto extrapolate = [&row, rowStride] (int outside, int edge, int inner)
    {
        double* o = row (outside);
        const double* e = row (edge);
        const double* in = row (inner);
        for (int k = 0; k < rowStride; ++k)
            o[k] = 2.0 * e[k] - in[k];
    };
    // With fewer than two input points the outside rows stay zero.
    if (nx >= 2)
    {
        extrapolate (-1, 0, 1);
        extrapolate (nx, nx - 1, nx - 2);
    }

    columnStride = 2 * (nx + 2);
    values.assign ((size_t) (ny + 1) * (size_t) columnStride, 0.0);
    for (int i = -1; i <= nx; ++i)
        for (int j = 0; j <= ny; ++j)
        {
            // With nx = 4 (stride 12), point (i = -1, j = 1) lands at offset 12.
            double* p = values.data() + (size_t) j * (size_t) columnStride + 2 * (size_t) (i + 1);
            p[0] = row (i)[2 * j];
            p[1] = row (i)[2 * j + 1];
        }
}
