// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/filters/LinearBlockStep.h"

#include "dsp/common/CpuFeatures.h"
#include "dsp/common/FusedArithmetic.h"

#include <algorithm>

// Built where the fused forms are (CELLARO_FUSED_FORMS).
#if CELLARO_FUSED_FORMS
#include <immintrin.h>
#endif

namespace
{
constexpr int rows = LinearBlockStep::rows;
constexpr int vectors = rows / 4;
using Columns = const double (*)[rows];

#if CELLARO_FUSED_FORMS
bool detect() noexcept
{
    return cpufeatures::hasAvx2() && cpufeatures::hasFma();
}

// The rows of one group, out = M (states, inputs): the inputs' part first, which does not
// wait on the states, then the states in two sums over alternate ones, so that the path
// through them is half as long. out may be the states.
__attribute__ ((target ("avx2,fma"), always_inline)) inline void
evaluate (Columns col, int numStates, const double* states, const double* inputs, double* out) noexcept
{
    __m256d acc[vectors], alt[vectors];
    const __m256d u0 = _mm256_broadcast_sd (inputs), u1 = _mm256_broadcast_sd (inputs + 1);
    const __m256d u2 = _mm256_broadcast_sd (inputs + 2), u3 = _mm256_broadcast_sd (inputs + 3);
    const double* const c = col[numStates];
    for (int v = 0; v < vectors; ++v)
    {
        __m256d a = _mm256_mul_pd (_mm256_load_pd (c + 4 * v), u0);
        a = _mm256_fmadd_pd (_mm256_load_pd (c + rows + 4 * v), u1, a);
        a = _mm256_fmadd_pd (_mm256_load_pd (c + 2 * rows + 4 * v), u2, a);
        acc[v] = _mm256_fmadd_pd (_mm256_load_pd (c + 3 * rows + 4 * v), u3, a);
        alt[v] = _mm256_setzero_pd();
    }
    int j = 0;
    for (; j + 1 < numStates; j += 2)
    {
        const __m256d s0 = _mm256_broadcast_sd (states + j), s1 = _mm256_broadcast_sd (states + j + 1);
        for (int v = 0; v < vectors; ++v)
        {
            acc[v] = _mm256_fmadd_pd (_mm256_load_pd (col[j] + 4 * v), s0, acc[v]);
            alt[v] = _mm256_fmadd_pd (_mm256_load_pd (col[j + 1] + 4 * v), s1, alt[v]);
        }
    }
    if (j < numStates)
    {
        const __m256d s0 = _mm256_broadcast_sd (states + j);
        for (int v = 0; v < vectors; ++v)
            acc[v] = _mm256_fmadd_pd (_mm256_load_pd (col[j] + 4 * v), s0, acc[v]);
    }
    for (int v = 0; v < vectors; ++v)
        _mm256_store_pd (out + 4 * v, _mm256_add_pd (acc[v], alt[v]));
}

// Part of a group: the outputs from the group's first states and its inputs so far (the
// later ones zero, whose columns are zero in these outputs' rows); the states move on when
// the group is complete.
__attribute__ ((target ("avx2,fma"), always_inline)) inline int
partOfGroup (Columns col, int numStates, double* x, int n, LinearBlockStep::Channel& c) noexcept
{
    const int take = std::min (LinearBlockStep::blockLength - c.taken, n);
    for (int k = 0; k < LinearBlockStep::blockLength; ++k)
        if (k >= c.taken)
            c.inputs[k] = k < c.taken + take ? x[k - c.taken] : 0.0;
    alignas (32) double out[rows];
    evaluate (col, numStates, c.states, c.inputs, out);
    for (int k = 0; k < take; ++k)
        x[k] = out[numStates + c.taken + k];
    c.taken += take;
    if (c.taken == LinearBlockStep::blockLength)
    {
        for (int j = 0; j < numStates; ++j)
            c.states[j] = out[j];
        c.taken = 0;
    }
    return take;
}

__attribute__ ((target ("avx2,fma"))) void stepMono (Columns col, int numStates, double* x, int n,
                                                     LinearBlockStep::Channel& c) noexcept
{
    constexpr int group = LinearBlockStep::blockLength;
    int i = 0;
    while (i < n)
    {
        if (c.taken != 0 || n - i < group)
        {
            i += partOfGroup (col, numStates, x + i, n - i, c);
            continue;
        }
        for (; i + group <= n; i += group)
        {
            evaluate (col, numStates, c.states, x + i, c.states);
            for (int k = 0; k < group; ++k)
                x[i + k] = c.states[numStates + k];
        }
    }
}

__attribute__ ((target ("avx2,fma"))) void stepStereo (Columns col, int numStates, double* left,
                                                       double* right, int n, LinearBlockStep::Channel& l,
                                                       LinearBlockStep::Channel& r) noexcept
{
    constexpr int group = LinearBlockStep::blockLength;
    if (l.taken != r.taken)
    {
        stepMono (col, numStates, left, n, l);
        stepMono (col, numStates, right, n, r);
        return;
    }
    int i = 0;
    while (i < n)
    {
        if (l.taken != 0 || n - i < group)
        {
            partOfGroup (col, numStates, left + i, n - i, l);
            i += partOfGroup (col, numStates, right + i, n - i, r);
            continue;
        }
        // The two channels are independent sums, side by side.
        for (; i + group <= n; i += group)
        {
            evaluate (col, numStates, l.states, left + i, l.states);
            evaluate (col, numStates, r.states, right + i, r.states);
            for (int k = 0; k < group; ++k)
            {
                left[i + k] = l.states[numStates + k];
                right[i + k] = r.states[numStates + k];
            }
        }
    }
}
#else
bool detect() noexcept
{
    return false;
}
#endif

// Decided during static initialisation, never on the audio thread.
const bool available = detect();
} // namespace

bool LinearBlockStep::isAvailable() noexcept
{
    return available;
}

void LinearBlockStep::processMono (double* x, int n, Channel& channel) const noexcept
{
#if CELLARO_FUSED_FORMS
    if (available)
        stepMono (columns, numStates, x, n, channel);
#else
    (void) x;
    (void) n;
    (void) channel;
#endif
}

void LinearBlockStep::processStereo (double* left, double* right, int n, Channel& l,
                                     Channel& r) const noexcept
{
#if CELLARO_FUSED_FORMS
    if (available)
        stepStereo (columns, numStates, left, right, n, l, r);
#else
    (void) left;
    (void) right;
    (void) n;
    (void) l;
    (void) r;
#endif
}
