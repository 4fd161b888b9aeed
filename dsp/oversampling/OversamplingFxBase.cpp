#include "dsp/oversampling/OversamplingFxBase.h"

OversamplingFxBase::OversamplingFxBase()
{
    clearState();
    initCoefficients();
}

void OversamplingFxBase::clearState()
{
    filters.clear();
}

void OversamplingFxBase::initCoefficients()
{
    factorIndex = 0;
    enabled = 0;
    filters.coefficients = {};
}

void OversamplingFxBase::setOversamplingFactor (int k) noexcept
{
    factorIndex = k < 0 ? 0 : (k > oversampling::maxFactorIndex ? oversampling::maxFactorIndex : k);
}

void OversamplingFxBase::update()
{
    factorIndex = oversampling::limitFactorIndex (factorIndex, sampleRate);
    enabled = factorIndex != 0 ? 1 : 0;
    if (enabled)
        filters.coefficients = oversampling::filterSetForIndex (factorIndex);
}
