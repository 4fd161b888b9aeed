// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/oversampling/OversamplingBase2.h"

#include <cmath>

OversamplingBase2::OversamplingBase2()
{
    clearOversamplingState();
    initOversampling();
}

void OversamplingBase2::resetOversampling()
{
    clearOversamplingState();
    initOversampling();
}

void OversamplingBase2::clearOversamplingState()
{
    clearHistories();
}

void OversamplingBase2::setOversamplingFactor (int k)
{
    // Negative values give 0, and values above the maximum give the maximum.
    factorIndex = k < 0 ? 0 : (k > oversampling::maxFactorIndex ? oversampling::maxFactorIndex : k);
}

void OversamplingBase2::updateOversampledRate()
{
    factorIndex = oversampling::limitFactorIndex (factorIndex, hostRate);
    // The index is lowered first, so the rate follows the allowed factor. For example, index 2 at
    // 48000 Hz gives 192000 Hz.
    oversampledRate = (float) (int) std::pow (2.0, (double) factorIndex) * hostRate;
}

void OversamplingBase2::applyOversampling()
{
    const int k = factorIndex;
    coefficients = oversampling::filterSetForIndex (k);
    appliedFactorIndex = k;
    enabled = k != 0;
    // The histories are cleared because the new filter set's coefficients do not match the old
    // states.
    clearOversamplingState();
}
