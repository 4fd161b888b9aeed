// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>

// Resampling of a whole impulse by 4-point Lagrange interpolation: output j is the curve
// through input[i..i+3] at i + f, where i + f = j x step, times gain. Samples beyond the end
// of the input read as zero. T is float or double; positions are computed in double so long
// impulses do not drift.
template <typename T>
void resampleLagrange (const T* input, int inputLength, T* output, int outputLength, double step,
                       T gain) noexcept
{
    const auto at = [&] (long long i) { return i < (long long) inputLength ? input[i] : (T) 0; };
    for (int j = 0; j < outputLength; ++j)
    {
        const double position = (double) j * step;
        const auto i = (long long) std::floor (position);
        const auto f = (T) (position - (double) i);
        const T y0 = at (i), y1 = at (i + 1), y2 = at (i + 2), y3 = at (i + 3);
        // Lagrange through nodes 0..3, evaluated at f.
        output[j] = gain
                    * (-(f - 1) * (f - 2) * (f - 3) / 6 * y0 + f * (f - 2) * (f - 3) / 2 * y1
                       - f * (f - 1) * (f - 3) / 2 * y2 + f * (f - 1) * (f - 2) / 6 * y3);
    }
}
