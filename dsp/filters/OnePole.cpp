// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/filters/OnePole.h"

#if CELLARO_FUSED_FORMS
#include <immintrin.h>
#endif

void OnePole::setCoefficients (double newA, double newB) noexcept
{
    const bool changed = newA != a || newB != b;
    a = newA;
    b = newB;
    const double a2 = a * a;
    four = { b, -a * b, a2 * b, -(a2 * a) * b, a2 * a2 };
    if (!changed || a == 0.0)
        return;
    Past* const channels[] = { &left, &right };
    for (Past* p : channels)
    {
        // s[i - 1] = (b u[i] - s[i]) / a, from the latest state back.
        for (int k = 3; k > 0; --k)
        {
            const double earlier = (b * p->u[k - 1] - p->s[k]) / a;
            p->s[k - 1] = std::isfinite (earlier) ? earlier : p->s[k];
        }
    }
}

#if CELLARO_FUSED_FORMS
CELLARO_FUSED_TARGET void OnePole::fusedSpan (const FourApart& k, double* x, int n, Past& p,
                                              bool highpass) noexcept
{
    const __m256d b = _mm256_set1_pd (k.b), u1 = _mm256_set1_pd (k.u1), u2 = _mm256_set1_pd (k.u2);
    const __m256d u3 = _mm256_set1_pd (k.u3), s4 = _mm256_set1_pd (k.s4);
    // Lanes i .. i + 3: the inputs, the inputs one, two and three samples earlier, and the
    // states four samples earlier (the last vector's).
    __m256d before = _mm256_setr_pd (0.0, p.u[0], p.u[1], p.u[2]);
    __m256d s = _mm256_loadu_pd (p.s);
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        const __m256d u = _mm256_loadu_pd (x + i);
        const __m256d back2 = _mm256_permute2f128_pd (before, u, 0x21);
        const __m256d back1 = _mm256_shuffle_pd (back2, u, 0x5);
        const __m256d back3 = _mm256_shuffle_pd (before, back2, 0x5);
        __m256d w = _mm256_mul_pd (b, u);
        w = _mm256_fmadd_pd (u1, back1, w);
        w = _mm256_fmadd_pd (u2, back2, w);
        w = _mm256_fmadd_pd (u3, back3, w);
        s = _mm256_fmadd_pd (s4, s, w);
        _mm256_storeu_pd (x + i, highpass ? _mm256_sub_pd (u, s) : s);
        before = u;
    }
    // Lanes 1 .. 3 of the last inputs are the history (as loaded where no group ran).
    double last[4];
    _mm256_storeu_pd (last, before);
    for (int j = 0; j < 3; ++j)
        p.u[j] = last[j + 1];
    _mm256_storeu_pd (p.s, s);
    for (; i < n; ++i)
    {
        const double u = x[i];
        const double y = fusedStep (k, u, p);
        x[i] = highpass ? u - y : y;
    }
}
#endif
