// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/common/FusedArithmetic.h"

#include <cmath>

// Two doubles worked on together: the left and right channel of a stereo path (or two
// values of one channel that take the same steps). Every operation is the plain IEEE
// operation on each lane, in the order written, so a two-lane run gives the bits of two
// one-lane runs. SSE2 on x86-64 (always there, MinGW included); elsewhere two doubles.
// CELLARO_TWO_LANE_SCALAR picks the plain form on x86 too (to check it builds and agrees).
#if !defined(CELLARO_TWO_LANE_SCALAR)                                                                        \
    && (defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2))
#include <immintrin.h>
#define CELLARO_TWO_LANE_SSE2 1
#else
#define CELLARO_TWO_LANE_SSE2 0
#endif

namespace twolane
{
#if CELLARO_TWO_LANE_SSE2
struct Lanes
{
    __m128d v;
};

inline Lanes make (double lane0, double lane1) noexcept
{
    return { _mm_set_pd (lane1, lane0) };
}
inline Lanes splat (double x) noexcept
{
    return { _mm_set1_pd (x) };
}
/** p[0], p[1]. */
inline Lanes load (const double* p) noexcept
{
    return { _mm_loadu_pd (p) };
}
inline void store (double* p, Lanes a) noexcept
{
    _mm_storeu_pd (p, a.v);
}
inline double lane0 (Lanes a) noexcept
{
    return _mm_cvtsd_f64 (a.v);
}
inline double lane1 (Lanes a) noexcept
{
    return _mm_cvtsd_f64 (_mm_unpackhi_pd (a.v, a.v));
}
/** Lane 0 in both lanes, lane 1 in both lanes. */
inline Lanes both0 (Lanes a) noexcept
{
    return { _mm_unpacklo_pd (a.v, a.v) };
}
inline Lanes both1 (Lanes a) noexcept
{
    return { _mm_unpackhi_pd (a.v, a.v) };
}
/** (a lane 0, b lane 0) and (a lane 1, b lane 1). */
inline Lanes lows (Lanes a, Lanes b) noexcept
{
    return { _mm_unpacklo_pd (a.v, b.v) };
}
inline Lanes highs (Lanes a, Lanes b) noexcept
{
    return { _mm_unpackhi_pd (a.v, b.v) };
}
inline Lanes operator+ (Lanes a, Lanes b) noexcept
{
    return { _mm_add_pd (a.v, b.v) };
}
inline Lanes operator- (Lanes a, Lanes b) noexcept
{
    return { _mm_sub_pd (a.v, b.v) };
}
inline Lanes operator* (Lanes a, Lanes b) noexcept
{
    return { _mm_mul_pd (a.v, b.v) };
}
/** Per lane a > b ? a : b (NaN in a gives b), as the scalar expression. */
inline Lanes greaterOr (Lanes a, Lanes b) noexcept
{
    return { _mm_max_pd (a.v, b.v) };
}
/** Per lane a < b ? a : b (NaN in a gives b). */
inline Lanes lessOr (Lanes a, Lanes b) noexcept
{
    return { _mm_min_pd (a.v, b.v) };
}
/** Per lane a == b ? ifEqual : otherwise. */
inline Lanes selectEqual (Lanes a, Lanes b, Lanes ifEqual, Lanes otherwise) noexcept
{
    const __m128d m = _mm_cmpeq_pd (a.v, b.v);
    return { _mm_or_pd (_mm_and_pd (m, ifEqual.v), _mm_andnot_pd (m, otherwise.v)) };
}
/** Per lane a < b ? ifLess : otherwise (NaN gives otherwise). */
inline Lanes selectLess (Lanes a, Lanes b, Lanes ifLess, Lanes otherwise) noexcept
{
    const __m128d m = _mm_cmplt_pd (a.v, b.v);
    return { _mm_or_pd (_mm_and_pd (m, ifLess.v), _mm_andnot_pd (m, otherwise.v)) };
}
/** Per lane the magnitude (sign bit cleared), as std::abs. */
inline Lanes abs (Lanes a) noexcept
{
    return { _mm_andnot_pd (_mm_set1_pd (-0.0), a.v) };
}
/** Each lane rounded to float precision and back, as (double) (float) x. */
inline Lanes roundToFloat (Lanes a) noexcept
{
    return { _mm_cvtps_pd (_mm_cvtpd_ps (a.v)) };
}
/** Each lane truncated towards zero, as (double) (int) x; they must lie in the int range. */
inline Lanes truncated (Lanes a) noexcept
{
    return { _mm_cvtepi32_pd (_mm_cvttpd_epi32 (a.v)) };
}
/** (double) p[0] and (double) p[1] in the two lanes. */
inline Lanes loadFloats (const float* p) noexcept
{
    return { _mm_cvtps_pd (_mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (p)))) };
}
/** Both lanes truncated towards zero; they must lie in the int range. */
inline void truncate (Lanes a, int& i0, int& i1) noexcept
{
    const __m128i t = _mm_cvttpd_epi32 (a.v);
    i0 = _mm_cvtsi128_si32 (t);
    i1 = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (t, 0x55));
}
/** Both lanes clamped to [0, last] (NaN to 0) and truncated, as truncate of
    lessOr (greaterOr (a, 0), last) gives; last must lie in the int range. Converted from
    min (last, a), which keeps a NaN, and then raised to 0 (NaN and whatever lies below 0
    convert to 0 or the lowest integer): the same integers, one step sooner. */
inline void clampedTruncate (Lanes a, Lanes last, int& i0, int& i1) noexcept
{
    __m128i t = _mm_cvttpd_epi32 (_mm_min_pd (last.v, a.v));
    t = _mm_and_si128 (t, _mm_cmpgt_epi32 (t, _mm_setzero_si128()));
    i0 = _mm_cvtsi128_si32 (t);
    i1 = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (t, 0x55));
}
#else
struct Lanes
{
    double a, b;
};

inline Lanes make (double lane0, double lane1) noexcept
{
    return { lane0, lane1 };
}
inline Lanes splat (double x) noexcept
{
    return { x, x };
}
inline Lanes load (const double* p) noexcept
{
    return { p[0], p[1] };
}
inline void store (double* p, Lanes x) noexcept
{
    p[0] = x.a;
    p[1] = x.b;
}
inline double lane0 (Lanes x) noexcept
{
    return x.a;
}
inline double lane1 (Lanes x) noexcept
{
    return x.b;
}
inline Lanes both0 (Lanes x) noexcept
{
    return { x.a, x.a };
}
inline Lanes both1 (Lanes x) noexcept
{
    return { x.b, x.b };
}
inline Lanes lows (Lanes x, Lanes y) noexcept
{
    return { x.a, y.a };
}
inline Lanes highs (Lanes x, Lanes y) noexcept
{
    return { x.b, y.b };
}
inline Lanes operator+ (Lanes x, Lanes y) noexcept
{
    return { x.a + y.a, x.b + y.b };
}
inline Lanes operator- (Lanes x, Lanes y) noexcept
{
    return { x.a - y.a, x.b - y.b };
}
inline Lanes operator* (Lanes x, Lanes y) noexcept
{
    return { x.a * y.a, x.b * y.b };
}
inline Lanes greaterOr (Lanes x, Lanes y) noexcept
{
    return { x.a > y.a ? x.a : y.a, x.b > y.b ? x.b : y.b };
}
inline Lanes lessOr (Lanes x, Lanes y) noexcept
{
    return { x.a < y.a ? x.a : y.a, x.b < y.b ? x.b : y.b };
}
inline Lanes selectEqual (Lanes x, Lanes y, Lanes ifEqual, Lanes otherwise) noexcept
{
    return { x.a == y.a ? ifEqual.a : otherwise.a, x.b == y.b ? ifEqual.b : otherwise.b };
}
inline Lanes selectLess (Lanes x, Lanes y, Lanes ifLess, Lanes otherwise) noexcept
{
    return { x.a < y.a ? ifLess.a : otherwise.a, x.b < y.b ? ifLess.b : otherwise.b };
}
inline Lanes abs (Lanes x) noexcept
{
    return { std::abs (x.a), std::abs (x.b) };
}
inline Lanes roundToFloat (Lanes x) noexcept
{
    return { (double) (float) x.a, (double) (float) x.b };
}
inline Lanes truncated (Lanes x) noexcept
{
    return { (double) (int) x.a, (double) (int) x.b };
}
inline Lanes loadFloats (const float* p) noexcept
{
    return { (double) p[0], (double) p[1] };
}
inline void truncate (Lanes x, int& i0, int& i1) noexcept
{
    i0 = (int) x.a;
    i1 = (int) x.b;
}
inline void clampedTruncate (Lanes x, Lanes last, int& i0, int& i1) noexcept
{
    truncate (lessOr (greaterOr (x, splat (0.0)), last), i0, i1);
}
#endif

#if CELLARO_FUSED_FORMS
// Per lane a * b + c and c - a * b with one rounding; only in code built for FMA
// (CELLARO_FUSED_TARGET).
CELLARO_FUSED_TARGET __attribute__ ((always_inline)) inline Lanes fusedMultiplyAdd (Lanes a, Lanes b,
                                                                                    Lanes c) noexcept
{
#if CELLARO_TWO_LANE_SSE2
    return { _mm_fmadd_pd (a.v, b.v, c.v) };
#else
    return { __builtin_fma (a.a, b.a, c.a), __builtin_fma (a.b, b.b, c.b) };
#endif
}
CELLARO_FUSED_TARGET __attribute__ ((always_inline)) inline Lanes fusedNegatedMultiplyAdd (Lanes a, Lanes b,
                                                                                           Lanes c) noexcept
{
#if CELLARO_TWO_LANE_SSE2
    return { _mm_fnmadd_pd (a.v, b.v, c.v) };
#else
    return { __builtin_fma (-a.a, b.a, c.a), __builtin_fma (-a.b, b.b, c.b) };
#endif
}
#endif
} // namespace twolane
