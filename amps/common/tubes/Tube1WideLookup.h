// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Four lookups of a Tube1TableReader's table in one vector (AVX2), each lane as
// readTablePair takes its lane: the same operations in the same order, so the same bits.
// Only for files built with the wide tube forms (CELLARO_TUBE_WIDE_LOOKUP), called where the
// CPU has AVX2 (Tube2TableReaderPCA::hasWideForms()).

#include "amps/common/tubes/Tube1TableReader.h"

#include <immintrin.h>

namespace tube1wide
{
__attribute__ ((target ("avx2"), always_inline)) inline __m256d
lookup (const Tube1TableReader::LookupRange& t, __m256d x) noexcept
{
    __m256d u = _mm256_mul_pd (_mm256_add_pd (_mm256_set1_pd (t.offset), x), _mm256_set1_pd (t.scale));
    u = _mm256_min_pd (_mm256_max_pd (u, _mm256_setzero_pd()), _mm256_set1_pd (t.last));
    // u lies in [0, last]: rounding towards zero is the integer conversion there, one step
    // instead of two on the way to the reads.
    const __m256d lower = _mm256_min_pd (_mm256_round_pd (u, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC),
                                         _mm256_set1_pd (t.lastLower));
    const __m128i index = _mm256_cvttpd_epi32 (lower);
    const __m256d f = _mm256_sub_pd (u, lower);
    // Each lane's two points in one load, then the lower and upper points of all four.
    const float* const v = t.values;
    auto points = [v] (int i)
    { return _mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (v + i))); };
    const __m128 p01 =
        _mm_unpacklo_ps (points (_mm_cvtsi128_si32 (index)), points (_mm_extract_epi32 (index, 1)));
    const __m128 p23 =
        _mm_unpacklo_ps (points (_mm_extract_epi32 (index, 2)), points (_mm_extract_epi32 (index, 3)));
    const __m256d lo = _mm256_cvtps_pd (_mm_movelh_ps (p01, p23));
    const __m256d hi = _mm256_cvtps_pd (_mm_movehl_ps (p23, p01));
    return _mm256_add_pd (_mm256_mul_pd (lo, _mm256_sub_pd (_mm256_set1_pd (1.0), f)), _mm256_mul_pd (hi, f));
}
} // namespace tube1wide
