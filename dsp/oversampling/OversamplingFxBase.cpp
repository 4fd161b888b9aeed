// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/oversampling/OversamplingFxBase.h"

OversamplingFxBase::OversamplingFxBase()
{
    clearState();
    // Leaves the factor index at 0 and the filters disabled until setOversamplingFactor() and
    // update() run.
    initCoefficients();
}

void OversamplingFxBase::clearState()
{
    clearHistories();
}

void OversamplingFxBase::initCoefficients()
{
    factorIndex = 0;
    enabled = false;
    coefficients = {};
}

void OversamplingFxBase::setOversamplingFactor (int k) noexcept
{
    // Clamps to 0..maxFactorIndex, so 5 becomes 3 and -1 becomes 0; the host-rate limit comes only
    // in update().
    factorIndex = k < 0 ? 0 : (k > oversampling::maxFactorIndex ? oversampling::maxFactorIndex : k);
}

void OversamplingFxBase::update()
{
    // The lowered index replaces the stored one: index 3 at 96000 Hz (between 68100 and 136200)
    // becomes 2, and it stays 2 if the rate later drops.
    factorIndex = oversampling::limitFactorIndex (factorIndex, sampleRate);
    enabled = factorIndex != 0;
    if (enabled)
        coefficients = oversampling::filterSetForIndex (factorIndex);
}
