#include "dsp/irloader/IRResampler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Selects the 20 kHz set of the filter's band.
constexpr float widestMode = 1.0f;
} // namespace

IRResampler::IRResampler (const double* source, int inputLength, int sourceRate, int targetRate)
{
    if (source == nullptr || inputLength <= 0 || sourceRate <= 0 || targetRate <= 0)
        return;

    input.assign (source, source + inputLength);
    const double length = std::floor ((double) inputLength * (double) targetRate / (double) sourceRate);
    output.assign ((size_t) std::min (length, (double) std::numeric_limits<int>::max()), 0.0);
    step = (double) sourceRate / (double) targetRate;
    filterFirst = sourceRate >= targetRate;
    filter.setSampleRate ((float) std::max (sourceRate, targetRate));
    filter.setMode (widestMode);
    filter.selectCoefficients();
}

double* IRResampler::getResampled()
{
    if (computed)
        return output.data();
    computed = true;

    if (filterFirst)
        for (auto& x : input)
            filter.processInPlace (&x);

    const auto inputLength = (long long) input.size();
    const auto at = [&] (long long i) { return i < inputLength ? input[(size_t) i] : 0.0; };
    for (size_t j = 0; j < output.size(); ++j)
    {
        const double position = (double) j * step;
        const auto i = (long long) std::floor (position);
        const double f = position - (double) i;
        const double y0 = at (i), y1 = at (i + 1), y2 = at (i + 2), y3 = at (i + 3);
        // Lagrange through nodes 0..3, evaluated at f.
        output[j] = -(f - 1) * (f - 2) * (f - 3) / 6.0 * y0 + f * (f - 2) * (f - 3) / 2.0 * y1
                    - f * (f - 1) * (f - 3) / 2.0 * y2 + f * (f - 1) * (f - 2) / 6.0 * y3;
    }

    if (!filterFirst)
        for (auto& y : output)
            filter.processInPlace (&y);

    return output.data();
}
