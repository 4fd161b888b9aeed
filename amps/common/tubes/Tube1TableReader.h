// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/common/TwoLane.h"
#include "dsp/framework/ModuleBase.h"

#if defined(__GNUC__)
#define CELLARO_TUBE1_INLINE __attribute__ ((always_inline)) inline
#else
#define CELLARO_TUBE1_INLINE inline
#endif

// A memoryless tube transfer curve: one table over an input range, linear interpolation,
// clamped at the ends. Used in the power amps and as the base of the push-pull pair.
class Tube1TableReader : public ModuleBase
{
public:
    Tube1TableReader() = default;
    ~Tube1TableReader() override { table = nullptr; }

    void setTableRange (float newMin, float newMax, int newCount) noexcept
    {
        count = countAgain = newCount;
        lastIndex = newCount - 1;
        min = newMin;
        max = newMax;
        span = max - min;
        offset = -min;
        scale = (float) (newCount - 1) / (max - min);
    }
    /** Not owned; must outlive the reader. */
    void setTable (const float* values) noexcept { table = values; }
    void setOversamplingFactor (int k) noexcept { factorIndex = k; }

    /** Stores the effective rate (host rate x oversampling factor). */
    void update() override;

    void processMono (double* sample) override { readTable (sample); }
    void processStereo (double* left, double* right) override
    {
        readTable (left);
        readTable (right);
    }

    // Always inlined: a call per sample (through the shared object's symbol table, where the
    // compiler declines to inline it) costs more than the lookup.
    CELLARO_TUBE1_INLINE void readTable (double* x) const noexcept
    {
        if (table == nullptr)
            return;
        // Clamped in floating point before the integer conversion: NaN and huge inputs give
        // the end values.
        double u = ((double) offset + *x) * (double) scale;
        if (!(u > 0.0))
        {
            *x = (double) table[0];
            return;
        }
        if (u >= (double) lastIndex)
        {
            *x = (double) table[lastIndex];
            return;
        }
        const int i = (int) u;
        const double f = u - (double) i;
        *x = (double) table[i] * (1.0 - f) + (double) table[i + 1] * f;
    }

    /** Two inputs at once, lane by lane the value readTable gives (the clamps become min and
        max: at either end the interpolation weight of the outside point is exactly 0). The
        table must be set. */
    CELLARO_TUBE1_INLINE twolane::Lanes readTablePair (twolane::Lanes x) const noexcept
    {
        using twolane::Lanes;
        Lanes u = (twolane::splat ((double) offset) + x) * twolane::splat ((double) scale);
        u = twolane::lessOr (twolane::greaterOr (u, twolane::splat (0.0)),
                             twolane::splat ((double) lastIndex));
        // The lower point, held below the last one, found and weighed in the lanes; each
        // lane's two points read in one load.
        const Lanes lower =
            twolane::lessOr (twolane::truncated (u), twolane::splat ((double) (lastIndex - 1)));
        int i0 = 0, i1 = 0;
        twolane::truncate (lower, i0, i1);
        const Lanes f = u - lower;
        const Lanes points0 = twolane::loadFloats (table + i0), points1 = twolane::loadFloats (table + i1);
        const Lanes lo = twolane::lows (points0, points1);
        const Lanes hi = twolane::highs (points0, points1);
        return lo * (twolane::splat (1.0) - f) + hi * f;
    }

    /** n samples (sample pairs) in place, as processMono (processStereo) on each. */
    void processSpanMono (double* x, int n) noexcept
    {
        // No sample depends on another: four at a time where the CPU has AVX2, else two at a
        // time in the two lanes, branch-free; the same bits either way.
        const int wide = table != nullptr && lastIndex >= 1 ? spanMonoWide (x, n) : 0;
        x += wide;
        n -= wide;
        int i = 0;
        if (table != nullptr && lastIndex >= 1)
            for (; i + 1 < n; i += 2)
            {
                const twolane::Lanes y = readTablePair (twolane::make (x[i], x[i + 1]));
                x[i] = twolane::lane0 (y);
                x[i + 1] = twolane::lane1 (y);
            }
        for (; i < n; ++i)
            readTable (x + i);
    }
    void processSpanStereo (double* l, double* r, int n) noexcept
    {
        if (table == nullptr || lastIndex < 1)
            return;
        for (int i = 0; i < n; ++i)
        {
            const twolane::Lanes y = readTablePair (twolane::make (l[i], r[i]));
            l[i] = twolane::lane0 (y);
            r[i] = twolane::lane1 (y);
        }
    }

    /** The table and its range as the four-wide lookups take them (Tube1WideLookup.h). */
    struct LookupRange
    {
        const float* values;
        double offset, scale, last, lastLower;
    };

    float getEffectiveRate() const noexcept { return effectiveRate; }
    int getCount() const noexcept { return count; }

protected:
    /** The first samples of a span, four at a time where the CPU has AVX2 (the table set):
        how many it took. */
    int spanMonoWide (double* x, int n) const noexcept;

    /** The table and its range for the four-wide lookups. */
    LookupRange lookupRange() const noexcept
    {
        return { table, (double) offset, (double) scale, (double) lastIndex, (double) (lastIndex - 1) };
    }

    int count = 0;
    int countAgain = 0;
    int lastIndex = 0;
    float min = 0.0f, max = 0.0f, span = 0.0f, offset = 0.0f, scale = 0.0f;
    int factorIndex = 0;
    float effectiveRate = -1.0f;
    const float* table = nullptr;
};
