// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <complex>
#include <vector>

// Polynomial and response helpers for the filter tests.
namespace filteranalysis
{
using cplx = std::complex<double>;

/** Product of two polynomials (coefficients in ascending powers). */
inline std::vector<double> times (const std::vector<double>& p, const std::vector<double>& q)
{
    std::vector<double> r (p.size() + q.size() - 1, 0.0);
    for (size_t i = 0; i < p.size(); ++i)
        for (size_t j = 0; j < q.size(); ++j)
            r[i + j] += p[i] * q[j];
    return r;
}

inline cplx polyAt (const std::vector<double>& p, cplx s)
{
    cplx v = 0.0;
    for (size_t i = p.size(); i-- > 0;)
        v = v * s + p[i];
    return v;
}

/** Digital response from a filter's coefficient getters (getA (1..N), getB (0..N)). */
template <typename Filter>
cplx digitalResponse (const Filter& f, int order, double freq, double rate)
{
    const cplx zInv = std::polar (1.0, -2.0 * 3.141592653589793 * freq / rate);
    cplx num = 0.0, den = 1.0, zk = 1.0;
    for (int k = 0; k <= order; ++k)
    {
        num += f.getB (k) * zk;
        if (k > 0)
            den += f.getA (k) * zk;
        zk *= zInv;
    }
    return num / den;
}

// Roots of z^N + a1 z^(N-1) + ... + aN by Durand-Kerner iteration.
inline std::vector<cplx> roots (const std::vector<double>& a)
{
    const int n = (int) a.size();
    std::vector<cplx> z ((size_t) n);
    for (int i = 0; i < n; ++i)
        z[(size_t) i] = std::pow (cplx (0.4, 0.9), i);
    auto p = [&] (cplx x)
    {
        cplx v = 1.0;
        for (double c : a)
            v = v * x + c;
        return v;
    };
    for (int iter = 0; iter < 2000; ++iter)
        for (int i = 0; i < n; ++i)
        {
            cplx d = 1.0;
            for (int j = 0; j < n; ++j)
                if (j != i)
                    d *= z[(size_t) i] - z[(size_t) j];
            z[(size_t) i] -= p (z[(size_t) i]) / d;
        }
    return z;
}

/** True when every root of 1 + a1 z^-1 + ... + aN z^-N lies strictly inside the unit
    circle (Schur-Cohn step-down: every reflection coefficient below 1 in magnitude). */
inline bool isStable (std::vector<double> a)
{
    for (size_t n = a.size(); n > 0; --n)
    {
        const double k = a[n - 1];
        if (!(std::abs (k) < 1.0))
            return false;
        std::vector<double> lower (n - 1);
        for (size_t i = 0; i + 1 < n; ++i)
            lower[i] = (a[i] - k * a[n - 2 - i]) / (1.0 - k * k);
        a = lower;
    }
    return true;
}
} // namespace filteranalysis
