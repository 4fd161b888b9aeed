// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/irloader/IRResampler.h"

#include "dsp/irloader/LagrangeResampling.h"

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
    // Any invalid argument leaves both vectors empty, so getOutputLength gives 0 and getResampled
    // has nothing to compute.
    if (source == nullptr || inputLength <= 0 || sourceRate <= 0 || targetRate <= 0)
        return;

    input.assign (source, source + inputLength);
    // 1000 samples from 48000 to 44100 Hz: 1000 x 44100 / 48000 = 918.75, floored to 918.
    const double length = std::floor ((double) inputLength * (double) targetRate / (double) sourceRate);
    output.assign ((size_t) std::min (length, (double) std::numeric_limits<int>::max()), 0.0);
    step = (double) sourceRate / (double) targetRate;
    filterFirst = sourceRate >= targetRate;
    // Either way the filter runs on data at the higher rate: the input when going down, the output
    // when going up.
    filter.setSampleRate ((float) std::max (sourceRate, targetRate));
    filter.setMode (widestMode);
    filter.selectCoefficients();
}

double* IRResampler::getResampled()
{
    if (computed)
        return output.data();
    // Set before the work because filtering is in place: a second call must not filter the input
    // again.
    computed = true;

    if (filterFirst)
        filter.processInPlace (input.data(), (int) input.size());

    resampleLagrange (input.data(), (int) input.size(), output.data(), (int) output.size(), step, 1.0);

    if (!filterFirst)
        filter.processInPlace (output.data(), (int) output.size());

    return output.data();
}
