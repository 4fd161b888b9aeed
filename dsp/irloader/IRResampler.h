// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/irloader/AntiAliasLowpass6.h"

#include <vector>

// Resamples a whole impulse response by 4-point Lagrange interpolation, low-passed at the
// higher of the two rates (20 kHz set): before the interpolation when going down (or
// staying), after it when going up. No gain correction. Made for one impulse and thrown
// away; off the audio thread.
class IRResampler
{
public:
    /** Copies the input. Non-positive rates give an empty output. */
    IRResampler (const double* input, int inputLength, int sourceRate, int targetRate);

    /** Computes the output (once) and returns it; valid while the resampler lives. */
    double* getResampled();

    /** floor (input length x target rate / source rate). */
    int getOutputLength() const noexcept { return (int) output.size(); }

private:
    std::vector<double> input, output;
    double step = 1.0;
    bool filterFirst = true;
    bool computed = false;
    AntiAliasLowpass6<double> filter;
};
