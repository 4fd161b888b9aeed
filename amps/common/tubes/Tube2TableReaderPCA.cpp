// SPDX-License-Identifier: GPL-3.0-or-later
#include "amps/common/tubes/Tube2TableReaderPCA.h"

#include "amps/common/tubes/TableRates.h"
#include "dsp/common/CpuFeatures.h"

#include <atomic>
#include <cstring>

#if CELLARO_TUBE_WIDE_LOOKUP
#include <immintrin.h>
#endif

Tube2TableReaderPCA::Tube2TableReaderPCA()
{
    mix.store (packMix (0, 0, 0.0f), std::memory_order_relaxed);
    clearState();
    initCoefficients();
}

Tube2TableReaderPCA::~Tube2TableReaderPCA()
{
    outputSurface = outputWeights = outputOffsets = nullptr;
    stateSurface = stateWeights = stateOffsets = nullptr;
}

void Tube2TableReaderPCA::setTableRange (float newXMin, float newXMax, int newXCount, float newYMin,
                                         float newYMax, int newYCount)
{
    xMin = newXMin;
    xMax = newXMax;
    xCount = newXCount;
    yMin = newYMin;
    yMax = newYMax;
    yCount = newYCount;
    componentSize = xCount * yCount;
    xLastIndex = xCount - 1;
    yLastIndex = yCount - 1;
    xSpan = xMax - xMin;
    xOffset = -xMin;
    xScale = (float) (xCount - 1) / (xMax - xMin);
    ySpan = yMax - yMin;
    yOffset = -yMin;
    yScale = (float) (yCount - 1) / (yMax - yMin);
    rebuildCombinedTable();
}

void Tube2TableReaderPCA::setTables (const float* newOutputSurface, const float* newOutputWeights,
                                     const float* newOutputOffsets, const float* newStateSurface,
                                     const float* newStateWeights, const float* newStateOffsets)
{
    outputSurface = newOutputSurface;
    outputWeights = newOutputWeights;
    outputOffsets = newOutputOffsets;
    stateSurface = newStateSurface;
    stateWeights = newStateWeights;
    stateOffsets = newStateOffsets;
    rebuildCombinedTable();
}

void Tube2TableReaderPCA::update()
{
    const float rate = tablerates::effectiveRate (sampleRate, factorIndex);
    if (rate == effectiveRate || !(rate > 0.0f))
        return;
    effectiveRate = rate;

    const int index = tablerates::rateIndexFor (rate);
    if (index >= 0)
    {
        rateIndex = index;
        mix.store (packMix (index, index, 0.0f), std::memory_order_release);
        rebuildCombinedTable();
        return;
    }

    // Not a listed rate: the weights and offsets vary smoothly (for these tables, linearly)
    // with the sample period, so they are interpolated in 1 / rate.
    const auto at = tablerates::interpolationFor ((double) rate);
    mix.store (packMix (at.lo, at.hi, (float) at.t), std::memory_order_release);
    rebuildCombinedTable();
}

void Tube2TableReaderPCA::rebuildCombinedTable()
{
    // Built only for a rate and a complete table set of at least two points a side.
    if (effectiveRate > 0.0f && outputSurface != nullptr && stateSurface != nullptr
        && outputWeights != nullptr && stateWeights != nullptr && xCount >= 2 && yCount >= 2)
    {
        const Mix m = currentMix();
        Tube2CombinedTable::Source source;
        source.outputSurface = outputSurface;
        source.stateSurface = stateSurface;
        source.xCount = xCount;
        source.yCount = yCount;
        source.output0 = m.output0;
        source.output1 = m.output1;
        source.outputOffset = m.outputOffset;
        source.state0 = m.state0;
        source.state1 = m.state1;
        source.stateOffset = m.stateOffset;
        combined = Tube2CombinedTable::get (source);
        combinedCells = combined->point (-1, 0);
        columnStride = combined->getColumnStride();
    }
    else
    {
        combined.reset();
        combinedCells = nullptr;
        columnStride = 0;
    }
    startBlock();
}

std::uint64_t Tube2TableReaderPCA::packMix (int lo, int hi, float t) noexcept
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &t, sizeof (bits));
    return (std::uint64_t) bits << 32 | (std::uint64_t) (hi & 0xff) << 8 | (std::uint64_t) (lo & 0xff);
}

#if CELLARO_TUBE_WIDE_LOOKUP
// What the four-wide lookup reads of a reader.
struct Tube2TableReaderPCA::WideTube
{
    const double* cells;
    int columnStride, xLastIndex, yLastIndex;
    float xOffset, xScale, yOffset, yScale;
    double* state;
};

Tube2TableReaderPCA::WideTube Tube2TableReaderPCA::wideTube() noexcept
{
    return { combinedCells, columnStride, xLastIndex, yLastIndex, xOffset, xScale, yOffset, yScale, state };
}

// The four-wide forms need FMA as well as AVX2 (every CPU with AVX2 but a very few has it):
// the fused arithmetic's sums take it, and the plain ones are built without contraction.
#define CELLARO_WIDE_INLINE __attribute__ ((target ("avx2,fma"), always_inline)) inline

namespace
{
// One vector holds (left output, left state, right output, right state): a lookup reads the
// input and the state in one vector and leaves the next output and state in the same places.
// Each lane takes the steps of evaluateCombinedPair's lane in the same order (nothing is
// contracted: AVX2 has no FMA, and the AVX-512VL build below is compiled without contraction),
// so the bits are those of the two-lane form.
// The low half of a vector may read one reader and the high half another (two tubes of one
// channel side by side); the stereo forms read one reader in both.
struct WideLookup
{
    __m256d offset, scale, last;
    // offset x scale per lane: the fused arithmetic's positions are x scale + offset x scale.
    __m256d offsetScaled;
    __m128i indexLimit, indexScale;
    // indexScale's (2, column stride) pairs as 16-bit halves, twice (wideCells).
    __m128i packedScale;
    const double* cells;
    const double* cellsHigh;
    int columnStride, columnStrideHigh;
};

CELLARO_WIDE_INLINE WideLookup makeWideLookup (const Tube2TableReaderPCA::WideTube& t,
                                               const Tube2TableReaderPCA::WideTube& h) noexcept
{
    WideLookup w;
    w.offset =
        _mm256_setr_pd ((double) t.xOffset, (double) t.yOffset, (double) h.xOffset, (double) h.yOffset);
    w.scale = _mm256_setr_pd ((double) t.xScale, (double) t.yScale, (double) h.xScale, (double) h.yScale);
    w.last = _mm256_setr_pd ((double) t.xLastIndex, (double) t.yLastIndex, (double) h.xLastIndex,
                             (double) h.yLastIndex);
    w.offsetScaled = _mm256_mul_pd (w.offset, w.scale);
    // The input index stops at the last cell; the state index is not limited (v <= yLastIndex).
    w.indexLimit = _mm_setr_epi32 (t.xLastIndex - 1, 0x7fffffff, h.xLastIndex - 1, 0x7fffffff);
    // Cell (i, j) lies 2 i + j x column stride values on.
    w.indexScale = _mm_setr_epi32 (2, t.columnStride, 2, h.columnStride);
    w.packedScale = _mm_setr_epi16 (2, (short) t.columnStride, 2, (short) h.columnStride, 2,
                                    (short) t.columnStride, 2, (short) h.columnStride);
    w.cells = t.cells;
    w.columnStride = t.columnStride;
    w.cellsHigh = h.cells;
    w.columnStrideHigh = h.columnStride;
    return w;
}

CELLARO_WIDE_INLINE WideLookup makeWideLookup (const Tube2TableReaderPCA::WideTube& t) noexcept
{
    return makeWideLookup (t, t);
}

// (l[0], l[1], r[0], r[1]) of the combined table.
CELLARO_WIDE_INLINE __m256d loadPairs (const double* l, const double* r) noexcept
{
    return _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_loadu_pd (l)), _mm_loadu_pd (r), 1);
}

// A vector's two lookups placed: the fractions (fu, fv, fu, fv) and the cells they read.
struct WideCells
{
    __m256d f;
    const double* low;
    const double* high;
};

// The whole parts of positions p clamped to [0, last] (NaN to 0): the conversion of
// min (last, p), which keeps a NaN, with whatever lies below 0 (NaN converts to the lowest
// integer) raised to 0 in the integers. The same integers as converting the clamped
// positions, sooner: the indices lie on the state recurrence.
CELLARO_WIDE_INLINE __m128i wholeParts (__m256d p, __m256d last) noexcept
{
    return _mm_max_epi32 (_mm256_cvttpd_epi32 (_mm256_min_pd (last, p)), _mm_setzero_si128());
}

// Table positions lane by lane, as Tube2TableReaderPCA::position.
template <bool fused>
CELLARO_WIDE_INLINE __m256d positions (__m256d xs, __m256d offset, __m256d scale,
                                       __m256d offsetScaled) noexcept
{
    if constexpr (fused)
        return _mm256_fmadd_pd (xs, scale, offsetScaled);
    else
        return _mm256_mul_pd (_mm256_add_pd (offset, xs), scale);
}

template <bool fused>
CELLARO_WIDE_INLINE WideCells wideCells (const WideLookup& t, __m256d xs) noexcept
{
    // Positions (u, v) per channel, clamped; NaN lands on the lower edge.
    const __m256d p = positions<fused> (xs, t.offset, t.scale, t.offsetScaled);
    const __m256d uv = _mm256_min_pd (_mm256_max_pd (p, _mm256_setzero_pd()), t.last);
    const __m128i ij = _mm_min_epi32 (wholeParts (p, t.last), t.indexLimit);
    // (i, j) per channel as the halves of one 32-bit lane (every index fits 15 bits:
    // readWide), so that one multiply-add gives 2 i + j x column stride.
    const __m128i offsets = _mm_madd_epi16 (_mm_packus_epi32 (ij, ij), t.packedScale);
    return { _mm256_sub_pd (uv, _mm256_cvtepi32_pd (ij)), t.cells + _mm_cvtsi128_si32 (offsets),
             t.cellsHigh + _mm_extract_epi32 (offsets, 1) };
}

// The cubic weights of the input fractions fu, lane by lane. Halving is exact, so each weight
// is evaluateCombined's 0.5 * (...) with the half taken into the terms: the same bits in
// fewer steps.
CELLARO_WIDE_INLINE void wideWeights (__m256d fu, __m256d wx[4]) noexcept
{
    const __m256d fu2 = _mm256_mul_pd (fu, fu);
    const __m256d hfu = _mm256_mul_pd (_mm256_set1_pd (0.5), fu);
    const __m256d hfu2 = _mm256_mul_pd (_mm256_set1_pd (0.5), fu2);
    const __m256d hfu3 = _mm256_mul_pd (hfu2, fu);
    const __m256d hfu3x3 = _mm256_mul_pd (_mm256_set1_pd (3.0), hfu3);
    wx[0] = _mm256_sub_pd (_mm256_sub_pd (fu2, hfu3), hfu);
    wx[1] = _mm256_add_pd (_mm256_sub_pd (hfu3x3, _mm256_mul_pd (_mm256_set1_pd (5.0), hfu2)),
                           _mm256_set1_pd (1.0));
    wx[2] = _mm256_add_pd (_mm256_sub_pd (_mm256_add_pd (fu2, fu2), hfu3x3), hfu);
    wx[3] = _mm256_sub_pd (hfu3, hfu2);
}

// The interpolated (output, state) pairs of placed cells with weights w0 (state column j0)
// and w1 (column j0 + 1) per input point.
CELLARO_WIDE_INLINE __m256d wideSum (const WideLookup& t, const WideCells& c, const __m256d w0[4],
                                     const __m256d w1[4]) noexcept
{
    const double* pl = c.low;
    const double* pr = c.high;
    __m256d acc = _mm256_setzero_pd();
    for (int k = 0; k < 4; ++k, pl += 2, pr += 2)
    {
        const __m256d at0 = loadPairs (pl, pr);
        const __m256d at1 = loadPairs (pl + t.columnStride, pr + t.columnStrideHigh);
        acc = _mm256_add_pd (acc, _mm256_add_pd (_mm256_mul_pd (w0[k], at0), _mm256_mul_pd (w1[k], at1)));
    }
    return acc;
}

// One lookup's fused sum (evaluateCombinedFused) over its four points, read two to a vector
// as they lie in the cells ((out, state) of points 0 and 1, then of 2 and 3), with weights
// w01 = (w0, w0, w1, w1) and w23 alike and its state fraction in every lane: each point's
// pair along the state, then the even and the odd points' sums side by side.
CELLARO_WIDE_INLINE __m256d fusedLookupSum (const double* p, int columnStride, __m256d w01, __m256d w23,
                                            __m256d fv) noexcept
{
    const __m256d lo01 = _mm256_loadu_pd (p), lo23 = _mm256_loadu_pd (p + 4);
    const __m256d hi01 = _mm256_loadu_pd (p + columnStride), hi23 = _mm256_loadu_pd (p + columnStride + 4);
    const __m256d l01 = _mm256_fmadd_pd (fv, _mm256_sub_pd (hi01, lo01), lo01);
    const __m256d l23 = _mm256_fmadd_pd (fv, _mm256_sub_pd (hi23, lo23), lo23);
    return _mm256_fmadd_pd (w23, l23, _mm256_mul_pd (w01, l01));
}

// The fused arithmetic's sum of a vector's two placed lookups with input weights wx and
// state fractions fv, (low, low, high, high): each lookup's fusedLookupSum, then its even and
// odd points' sums added, (w0 l0 + w2 l2) + (w1 l1 + w3 l3).
CELLARO_WIDE_INLINE __m256d fusedSum (const WideLookup& t, const WideCells& c, const __m256d wx[4],
                                      __m256d fv) noexcept
{
    const __m256d low = fusedLookupSum (c.low, t.columnStride, _mm256_permute2f128_pd (wx[0], wx[1], 0x20),
                                        _mm256_permute2f128_pd (wx[2], wx[3], 0x20),
                                        _mm256_permute4x64_pd (fv, _MM_SHUFFLE (0, 0, 0, 0)));
    const __m256d high = fusedLookupSum (
        c.high, t.columnStrideHigh, _mm256_permute2f128_pd (wx[0], wx[1], 0x31),
        _mm256_permute2f128_pd (wx[2], wx[3], 0x31), _mm256_permute4x64_pd (fv, _MM_SHUFFLE (2, 2, 2, 2)));
    return _mm256_add_pd (_mm256_permute2f128_pd (low, high, 0x20), _mm256_permute2f128_pd (low, high, 0x31));
}

// The sum in either arithmetic's form: w0 = wx (1 - fv) and w1 = wx fv (plain), or fusedSum.
template <bool fused>
CELLARO_WIDE_INLINE __m256d sumOf (const WideLookup& t, const WideCells& c, const __m256d wx[4],
                                   __m256d fv) noexcept
{
    if constexpr (fused)
        return fusedSum (t, c, wx, fv);
    else
    {
        const __m256d gv = _mm256_sub_pd (_mm256_set1_pd (1.0), fv);
        __m256d w0[4], w1[4];
        for (int k = 0; k < 4; ++k)
        {
            w0[k] = _mm256_mul_pd (wx[k], gv);
            w1[k] = _mm256_mul_pd (wx[k], fv);
        }
        return wideSum (t, c, w0, w1);
    }
}

template <bool fused>
CELLARO_WIDE_INLINE __m256d wideStep (const WideLookup& t, __m256d xs) noexcept
{
    const WideCells c = wideCells<fused> (t, xs);
    __m256d wx[4];
    wideWeights (_mm256_unpacklo_pd (c.f, c.f), wx);
    return sumOf<fused> (t, c, wx, _mm256_unpackhi_pd (c.f, c.f));
}

// wideStep of two vectors, their four lookups' weights worked out in one vector: lanes
// (a low, b low, a high, b high) after the unpacks, spread back to each vector's pairs.
template <bool fused>
CELLARO_WIDE_INLINE void wideStepTwo (const WideLookup& ta, __m256d& xa, const WideLookup& tb,
                                      __m256d& xb) noexcept
{
    const WideCells ca = wideCells<fused> (ta, xa), cb = wideCells<fused> (tb, xb);
    __m256d wx[4];
    wideWeights (_mm256_unpacklo_pd (ca.f, cb.f), wx);
    if constexpr (fused)
    {
        __m256d wxa[4], wxb[4];
        for (int k = 0; k < 4; ++k)
        {
            wxa[k] = _mm256_unpacklo_pd (wx[k], wx[k]);
            wxb[k] = _mm256_unpackhi_pd (wx[k], wx[k]);
        }
        xa = fusedSum (ta, ca, wxa, _mm256_unpackhi_pd (ca.f, ca.f));
        xb = fusedSum (tb, cb, wxb, _mm256_unpackhi_pd (cb.f, cb.f));
        return;
    }
    const __m256d fv = _mm256_unpackhi_pd (ca.f, cb.f);
    const __m256d gv = _mm256_sub_pd (_mm256_set1_pd (1.0), fv);
    __m256d w0a[4], w1a[4], w0b[4], w1b[4];
    for (int k = 0; k < 4; ++k)
    {
        const __m256d w0 = _mm256_mul_pd (wx[k], gv), w1 = _mm256_mul_pd (wx[k], fv);
        w0a[k] = _mm256_unpacklo_pd (w0, w0);
        w0b[k] = _mm256_unpackhi_pd (w0, w0);
        w1a[k] = _mm256_unpacklo_pd (w1, w1);
        w1b[k] = _mm256_unpackhi_pd (w1, w1);
    }
    xa = wideSum (ta, ca, w0a, w1a);
    xb = wideSum (tb, cb, w0b, w1b);
}

// The next input pair in the output lanes of xs, the state lanes kept.
CELLARO_WIDE_INLINE __m256d wideInput (__m256d xs, const double* left, const double* right) noexcept
{
    const __m256d in =
        _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_load_sd (left)), _mm_load_sd (right), 1);
    return _mm256_blend_pd (xs, in, 0x5);
}

CELLARO_WIDE_INLINE void wideOutput (__m256d xs, double* left, double* right) noexcept
{
    _mm_store_sd (left, _mm256_castpd256_pd128 (xs));
    _mm_store_sd (right, _mm256_extractf128_pd (xs, 1));
}

CELLARO_WIDE_INLINE __m256d wideState (const double* state) noexcept
{
    return _mm256_setr_pd (0.0, state[0], 0.0, state[1]);
}

CELLARO_WIDE_INLINE void wideKeepState (__m256d xs, double* state) noexcept
{
    state[0] = _mm_cvtsd_f64 (_mm_unpackhi_pd (_mm256_castpd256_pd128 (xs), _mm256_castpd256_pd128 (xs)));
    const __m128d high = _mm256_extractf128_pd (xs, 1);
    state[1] = _mm_cvtsd_f64 (_mm_unpackhi_pd (high, high));
}

// The same step split in two, for one to three vectors. The input side (the input's
// position, its cubic weights and its place in the cells) waits on nothing but the input, so
// the processor runs it ahead; only the state side (the state's position, the reads and the
// sums) stays on the recurrence from one sample to the next, and with the reads in the last
// step's columns (stateSide) not even all of that. Each lane takes the combined step's
// operations, so the bits are the same.
struct SplitLookup
{
    // Each lookup's value in both of its lanes: (low, low, high, high).
    __m256d xOffset, xScale, xLast, yOffset, yScale, yLast, xOffsetScaled, yOffsetScaled;
    __m128i xLimit;
    // (0, low column stride, 0, high column stride).
    __m128i columnScale;
    // The last state column in lanes 1 and 3.
    __m128i lastColumn;
};

CELLARO_WIDE_INLINE SplitLookup makeSplitLookup (const WideLookup& w) noexcept
{
    return { _mm256_unpacklo_pd (w.offset, w.offset),
             _mm256_unpacklo_pd (w.scale, w.scale),
             _mm256_unpacklo_pd (w.last, w.last),
             _mm256_unpackhi_pd (w.offset, w.offset),
             _mm256_unpackhi_pd (w.scale, w.scale),
             _mm256_unpackhi_pd (w.last, w.last),
             _mm256_unpacklo_pd (w.offsetScaled, w.offsetScaled),
             _mm256_unpackhi_pd (w.offsetScaled, w.offsetScaled),
             _mm_shuffle_epi32 (w.indexLimit, _MM_SHUFFLE (2, 2, 0, 0)),
             _mm_blend_epi32 (w.indexScale, _mm_setzero_si128(), 0x5),
             _mm256_cvttpd_epi32 (w.last) };
}

// A vector's input side: the weights along the input axis (each lookup's in both of its
// lanes) and each lookup's first input point as an offset into the cells.
struct InputSide
{
    __m256d wx[4];
    __m128i offsets;
};

template <bool fused>
CELLARO_WIDE_INLINE void inputSide (const SplitLookup& t, const double* low, const double* high,
                                    InputSide& side) noexcept
{
    const __m256d x =
        _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_loaddup_pd (low)), _mm_loaddup_pd (high), 1);
    __m256d u = positions<fused> (x, t.xOffset, t.xScale, t.xOffsetScaled);
    u = _mm256_min_pd (_mm256_max_pd (u, _mm256_setzero_pd()), t.xLast);
    const __m128i i = _mm_min_epi32 (_mm256_cvttpd_epi32 (u), t.xLimit);
    wideWeights (_mm256_sub_pd (u, _mm256_cvtepi32_pd (i)), side.wx);
    side.offsets = _mm_add_epi32 (i, i);
}

// Two vectors' input sides worked out in one vector, lanes (a low, b low, a high, b high),
// then spread to each vector's lanes.
template <bool fused>
CELLARO_WIDE_INLINE void inputSides (const SplitLookup& ta, const SplitLookup& tb, double* const* x,
                                     InputSide& a, InputSide& b) noexcept
{
    const __m128d low = _mm_loadh_pd (_mm_load_sd (x[0]), x[2]);
    const __m128d high = _mm_loadh_pd (_mm_load_sd (x[1]), x[3]);
    const __m256d xs = _mm256_insertf128_pd (_mm256_castpd128_pd256 (low), high, 1);
    __m256d u = positions<fused> (xs, _mm256_unpacklo_pd (ta.xOffset, tb.xOffset),
                                  _mm256_unpacklo_pd (ta.xScale, tb.xScale),
                                  _mm256_unpacklo_pd (ta.xOffsetScaled, tb.xOffsetScaled));
    u = _mm256_min_pd (_mm256_max_pd (u, _mm256_setzero_pd()), _mm256_unpacklo_pd (ta.xLast, tb.xLast));
    const __m128i i = _mm_min_epi32 (_mm256_cvttpd_epi32 (u), _mm_blend_epi32 (ta.xLimit, tb.xLimit, 0xa));
    __m256d wx[4];
    wideWeights (_mm256_sub_pd (u, _mm256_cvtepi32_pd (i)), wx);
    for (int k = 0; k < 4; ++k)
    {
        a.wx[k] = _mm256_unpacklo_pd (wx[k], wx[k]);
        b.wx[k] = _mm256_unpackhi_pd (wx[k], wx[k]);
    }
    const __m128i twice = _mm_add_epi32 (i, i);
    a.offsets = _mm_shuffle_epi32 (twice, _MM_SHUFFLE (2, 2, 0, 0));
    b.offsets = _mm_shuffle_epi32 (twice, _MM_SHUFFLE (3, 3, 1, 1));
}

// The state columns a vector's two lookups read (lanes 1 and 3 of j), as they stood at the
// last step that moved them: j (-1 for an end column, so that a step in it takes the branch),
// j as doubles, and j x column stride.
struct StateColumns
{
    __m128i j;
    __m256d jd;
    __m128i offsets;
};

// Columns no state reads: the first step moves them.
CELLARO_WIDE_INLINE StateColumns noStateColumns() noexcept
{
    return { _mm_set1_epi32 (-1), _mm256_setzero_pd(), _mm_setzero_si128() };
}

// The state side: from the last step's (output, state, output, state) to this step's. The
// output lanes go through the state's position too, to values never read.
// A state moves slowly at these rates: its column changes in well under one step in a
// hundred. So the reads go ahead in the last step's columns, and the processor need not wait
// for the new position's whole part before reading: only a step whose column moved takes the
// branch, which the processor predicts as not taken. Inside an inner column the position
// lies in the table and needs no clamp either; a step in an end column takes the branch.
// Either way the reads and fractions are those of this step's columns, so the bits are the
// same.
template <bool fused>
CELLARO_WIDE_INLINE __m256d stateSide (const WideLookup& w, const SplitLookup& t, const InputSide& in,
                                       __m256d last, StateColumns& columns) noexcept
{
    const __m256d p = positions<fused> (last, t.yOffset, t.yScale, t.yOffsetScaled);
    const __m128i j = wholeParts (p, t.yLast);
    constexpr int stateLanes = 0xf0f0; // the bytes of 32-bit lanes 1 and 3
    __m256d f;
    if (__builtin_expect ((_mm_movemask_epi8 (_mm_cmpeq_epi32 (j, columns.j)) & stateLanes) != stateLanes, 0))
    {
        const __m128i inner =
            _mm_and_si128 (_mm_cmpgt_epi32 (j, _mm_setzero_si128()), _mm_cmpgt_epi32 (t.lastColumn, j));
        columns.j = _mm_blendv_epi8 (_mm_set1_epi32 (-1), j, inner);
        columns.jd = _mm256_cvtepi32_pd (j);
        // Lanes 1 and 3: j x column stride, the stride in the low half of each lane (readWide:
        // it and j fit 15 bits).
        columns.offsets = _mm_madd_epi16 (j, t.columnScale);
        f = _mm256_sub_pd (_mm256_min_pd (_mm256_max_pd (p, _mm256_setzero_pd()), t.yLast), columns.jd);
        // A branch, not a select, so that the common step does not wait on it.
        __asm__ volatile("" : "+x"(f));
    }
    else
        f = _mm256_sub_pd (p, columns.jd);
    // Lanes 1 and 3: 2 i + j x column stride.
    const __m128i offsets = _mm_add_epi32 (in.offsets, columns.offsets);
    const WideCells c = { f, w.cells + _mm_extract_epi32 (offsets, 1),
                          w.cellsHigh + _mm_extract_epi32 (offsets, 3) };
    return sumOf<fused> (w, c, in.wx, _mm256_unpackhi_pd (f, f));
}

template <int vectors, bool fused>
CELLARO_WIDE_INLINE void splitVectorSpans (const WideLookup* w, __m256d* s, double* const* in, int n) noexcept
{
    static_assert (vectors >= 1 && vectors <= 3, "one to three vectors");
    SplitLookup t[vectors];
    StateColumns columns[vectors];
    for (int p = 0; p < vectors; ++p)
    {
        t[p] = makeSplitLookup (w[p]);
        columns[p] = noStateColumns();
    }
    for (int i = 0; i < n; ++i)
    {
        double* const x[6] = { in[0] + i,
                               in[1] + i,
                               in[vectors >= 2 ? 2 : 0] + i,
                               in[vectors >= 2 ? 3 : 1] + i,
                               in[2 * vectors - 2] + i,
                               in[2 * vectors - 1] + i };
        InputSide a, b, c;
        if constexpr (vectors >= 2)
            inputSides<fused> (t[0], t[1], x, a, b);
        else
            inputSide<fused> (t[0], x[0], x[1], a);
        if constexpr (vectors == 3)
            inputSide<fused> (t[2], x[4], x[5], c);
        s[0] = stateSide<fused> (w[0], t[0], a, s[0], columns[0]);
        wideOutput (s[0], x[0], x[1]);
        if constexpr (vectors >= 2)
        {
            s[1] = stateSide<fused> (w[1], t[1], b, s[1], columns[1]);
            wideOutput (s[1], x[2], x[3]);
        }
        if constexpr (vectors == 3)
        {
            s[2] = stateSide<fused> (w[2], t[2], c, s[2], columns[2]);
            wideOutput (s[2], x[4], x[5]);
        }
    }
}

template <bool fused>
CELLARO_WIDE_INLINE void wideSpan (const Tube2TableReaderPCA::WideTube& t, double* left, double* right,
                                   int n) noexcept
{
    const WideLookup w = makeWideLookup (t);
    __m256d s = wideState (t.state);
    for (int i = 0; i < n; ++i)
    {
        s = wideStep<fused> (w, wideInput (s, left + i, right + i));
        wideOutput (s, left + i, right + i);
    }
    wideKeepState (s, t.state);
}

// Vectors of two tube channels each, (output, state, output, state), stepping side by side:
// vector p reads its lookups w[p] and takes its inputs from in[2p] and in[2p + 1].
// Up to splitVectors vectors take the split step: three where the build has 32 registers,
// else two (with 16 the third vector's split step spills more than it saves).
template <int vectors, bool fused, int splitVectors>
CELLARO_WIDE_INLINE void wideVectorSpans (const WideLookup* w, __m256d* s, double* const* in, int n) noexcept
{
    if constexpr (vectors <= splitVectors)
    {
        splitVectorSpans<vectors, fused> (w, s, in, n);
        return;
    }
    for (int i = 0; i < n; ++i)
    {
        int p = 0;
        for (; p + 1 < vectors; p += 2)
        {
            __m256d xa = wideInput (s[p], in[2 * p] + i, in[2 * p + 1] + i);
            __m256d xb = wideInput (s[p + 1], in[2 * p + 2] + i, in[2 * p + 3] + i);
            wideStepTwo<fused> (w[p], xa, w[p + 1], xb);
            s[p] = xa;
            s[p + 1] = xb;
            wideOutput (xa, in[2 * p] + i, in[2 * p + 1] + i);
            wideOutput (xb, in[2 * p + 2] + i, in[2 * p + 3] + i);
        }
        if (p < vectors)
        {
            s[p] = wideStep<fused> (w[p], wideInput (s[p], in[2 * p] + i, in[2 * p + 1] + i));
            wideOutput (s[p], in[2 * p] + i, in[2 * p + 1] + i);
        }
    }
}

// Tubes of one channel two to a vector, (a output, a state, b output, b state): pairs of
// them step side by side. An odd tube's partner is itself on its own input: both halves take
// the same steps to the same bits and store the same output.
template <int pairs, bool fused, int splitVectors>
CELLARO_WIDE_INLINE void wideMonoSpans (const Tube2TableReaderPCA::WideTube* t, double* const* x, int count,
                                        int n) noexcept
{
    WideLookup w[pairs];
    __m256d s[pairs];
    double* in[2 * pairs];
    for (int p = 0; p < pairs; ++p)
    {
        const int hi = 2 * p + 1 < count ? 2 * p + 1 : 2 * p;
        w[p] = makeWideLookup (t[2 * p], t[hi]);
        s[p] = _mm256_setr_pd (0.0, *t[2 * p].state, 0.0, *t[hi].state);
        in[2 * p] = x[2 * p];
        in[2 * p + 1] = x[hi];
    }
    wideVectorSpans<pairs, fused, splitVectors> (w, s, in, n);
    for (int p = 0; p < pairs; ++p)
    {
        double kept[2];
        wideKeepState (s[p], kept);
        *t[2 * p].state = kept[0];
        if (2 * p + 1 < count)
            *t[2 * p + 1].state = kept[1];
    }
}

// Tubes of two channels, one tube's channels to a vector, as its stereo span run.
template <int count, bool fused, int splitVectors>
CELLARO_WIDE_INLINE void wideStereoSpans (const Tube2TableReaderPCA::WideTube* t, double* const* l,
                                          double* const* r, int n) noexcept
{
    WideLookup w[count];
    __m256d s[count];
    double* in[2 * count];
    for (int k = 0; k < count; ++k)
    {
        w[k] = makeWideLookup (t[k]);
        s[k] = wideState (t[k].state);
        in[2 * k] = l[k];
        in[2 * k + 1] = r[k];
    }
    wideVectorSpans<count, fused, splitVectors> (w, s, in, n);
    for (int k = 0; k < count; ++k)
        wideKeepState (s[k], t[k].state);
}

template <bool fused, int splitVectors>
CELLARO_WIDE_INLINE void monoSpansByPairs (const Tube2TableReaderPCA::WideTube* w, double* const* x,
                                           int count, int n) noexcept
{
    switch ((count + 1) / 2)
    {
        case 1:
            wideMonoSpans<1, fused, splitVectors> (w, x, count, n);
            break;
        case 2:
            wideMonoSpans<2, fused, splitVectors> (w, x, count, n);
            break;
        default:
            wideMonoSpans<3, fused, splitVectors> (w, x, count, n);
            break;
    }
}

template <bool fused, int splitVectors>
CELLARO_WIDE_INLINE void stereoSpansByCount (const Tube2TableReaderPCA::WideTube* w, double* const* l,
                                             double* const* r, int count, int n) noexcept
{
    switch (count)
    {
        case 1:
            wideStereoSpans<1, fused, splitVectors> (w, l, r, n);
            break;
        case 2:
            wideStereoSpans<2, fused, splitVectors> (w, l, r, n);
            break;
        case 3:
            wideStereoSpans<3, fused, splitVectors> (w, l, r, n);
            break;
        case 4:
            wideStereoSpans<4, fused, splitVectors> (w, l, r, n);
            break;
        case 5:
            wideStereoSpans<5, fused, splitVectors> (w, l, r, n);
            break;
        default:
            wideStereoSpans<6, fused, splitVectors> (w, l, r, n);
            break;
    }
}

// The span runs, built twice: for AVX2 and for AVX-512VL. The second takes the same four-wide
// instructions (nothing contracted: this file is built without contraction) but has 32 vector
// registers instead of 16, so the loops of several vectors keep their lookups' constants and
// states in registers instead of spilling them to the stack every step, and it takes the
// split step for three vectors as well. The same bits. Each sums in the arithmetic its
// readers took at the block start (fused: fusedSum).
#define CELLARO_TUBE_SPAN_RUNS(suffix, isa, splitVectors)                                                    \
    __attribute__ ((target (isa))) void wideSpan##suffix (                                                   \
        const Tube2TableReaderPCA::WideTube& t, double* left, double* right, int n, bool fused) noexcept     \
    {                                                                                                        \
        if (fused)                                                                                           \
            wideSpan<true> (t, left, right, n);                                                              \
        else                                                                                                 \
            wideSpan<false> (t, left, right, n);                                                             \
    }                                                                                                        \
    __attribute__ ((target (isa))) void monoSpans##suffix (                                                  \
        const Tube2TableReaderPCA::WideTube* w, double* const* x, int count, int n, bool fused) noexcept     \
    {                                                                                                        \
        if (fused)                                                                                           \
            monoSpansByPairs<true, splitVectors> (w, x, count, n);                                           \
        else                                                                                                 \
            monoSpansByPairs<false, splitVectors> (w, x, count, n);                                          \
    }                                                                                                        \
    __attribute__ ((target (isa))) void stereoSpans##suffix (const Tube2TableReaderPCA::WideTube* w,         \
                                                             double* const* l, double* const* r, int count,  \
                                                             int n, bool fused) noexcept                     \
    {                                                                                                        \
        if (fused)                                                                                           \
            stereoSpansByCount<true, splitVectors> (w, l, r, count, n);                                      \
        else                                                                                                 \
            stereoSpansByCount<false, splitVectors> (w, l, r, count, n);                                     \
    }

CELLARO_TUBE_SPAN_RUNS (Avx2, "avx2,fma", 2)
CELLARO_TUBE_SPAN_RUNS (Avx512, "avx2,fma,avx512f,avx512vl,prefer-vector-width=256", 3)
#undef CELLARO_TUBE_SPAN_RUNS

bool detectWideForms() noexcept
{
    return cpufeatures::hasAvx2() && cpufeatures::hasFma();
}

bool detectWideRegisters() noexcept
{
    return detectWideForms() && cpufeatures::hasAvx512vl();
}

std::atomic<bool>& wideRegistersAllowed() noexcept
{
    static std::atomic<bool> allowed{ true };
    return allowed;
}
} // namespace

const bool Tube2TableReaderPCA::wideForms = detectWideForms();
const bool Tube2TableReaderPCA::wideRegisters = detectWideRegisters();

bool Tube2TableReaderPCA::useWideRegisters() noexcept
{
    return wideRegisters && wideRegistersAllowed().load (std::memory_order_relaxed);
}

void Tube2TableReaderPCA::allowWideRegisters (bool allowed) noexcept
{
    wideRegistersAllowed().store (allowed);
}

bool Tube2TableReaderPCA::hasWideRegisters() noexcept
{
    return wideRegisters;
}

void Tube2TableReaderPCA::spanStereoWide (Tube2TableReaderPCA& t, double* left, double* right, int n) noexcept
{
    if (useWideRegisters())
        wideSpanAvx512 (t.wideTube(), left, right, n, t.fusedSums);
    else
        wideSpanAvx2 (t.wideTube(), left, right, n, t.fusedSums);
}

void Tube2TableReaderPCA::spansMonoWide (Tube2TableReaderPCA* const* t, double* const* x, int count,
                                         int n) noexcept
{
    WideTube w[maxSpansTogether];
    for (int k = 0; k < count; ++k)
        w[k] = t[k]->wideTube();
    // The readers of one chain take their arithmetic at the same block start.
    if (useWideRegisters())
        monoSpansAvx512 (w, x, count, n, t[0]->fusedSums);
    else
        monoSpansAvx2 (w, x, count, n, t[0]->fusedSums);
}

void Tube2TableReaderPCA::spansStereoWide (Tube2TableReaderPCA* const* t, double* const* l, double* const* r,
                                           int count, int n) noexcept
{
    WideTube w[maxSpansTogether];
    for (int k = 0; k < count; ++k)
        w[k] = t[k]->wideTube();
    if (useWideRegisters())
        stereoSpansAvx512 (w, l, r, count, n, t[0]->fusedSums);
    else
        stereoSpansAvx2 (w, l, r, count, n, t[0]->fusedSums);
}

bool Tube2TableReaderPCA::hasWideForms() noexcept
{
    return wideForms;
}
#else
bool Tube2TableReaderPCA::hasWideForms() noexcept
{
    return false;
}

bool Tube2TableReaderPCA::hasWideRegisters() noexcept
{
    return false;
}

void Tube2TableReaderPCA::allowWideRegisters (bool) noexcept {}
#endif

#if CELLARO_FUSED_FORMS
namespace
{
// evaluateCombinedFused's sum of one lookup's two lanes (output, state).
CELLARO_FUSED_TARGET __attribute__ ((always_inline)) inline twolane::Lanes
fusedPairSum (const double* p, int columnStride, const double wx[4], double fv) noexcept
{
    using twolane::Lanes;
    const Lanes f = twolane::splat (fv);
    Lanes l[4];
    for (int k = 0; k < 4; ++k, p += 2)
    {
        const Lanes lo = twolane::load (p);
        l[k] = twolane::fusedMultiplyAdd (f, twolane::load (p + columnStride) - lo, lo);
    }
    const Lanes even =
        twolane::fusedMultiplyAdd (twolane::splat (wx[2]), l[2], twolane::splat (wx[0]) * l[0]);
    const Lanes odd = twolane::fusedMultiplyAdd (twolane::splat (wx[3]), l[3], twolane::splat (wx[1]) * l[1]);
    return even + odd;
}
} // namespace

void Tube2TableReaderPCA::evaluateCombinedFused (double* x, double* s) const noexcept
{
    const Placed at = place<true> (*x, *s);
    const twolane::Lanes r = fusedPairSum (at.p, columnStride, at.wx, at.fv);
    *x = twolane::lane0 (r);
    *s = twolane::lane1 (r);
}

void Tube2TableReaderPCA::evaluateCombinedFused (twolane::Lanes* x, twolane::Lanes* s) const noexcept
{
    double xl = twolane::lane0 (*x), xr = twolane::lane1 (*x);
    double sl = twolane::lane0 (*s), sr = twolane::lane1 (*s);
    evaluateCombinedFused (&xl, &sl);
    evaluateCombinedFused (&xr, &sr);
    *x = twolane::make (xl, xr);
    *s = twolane::make (sl, sr);
}
#endif
