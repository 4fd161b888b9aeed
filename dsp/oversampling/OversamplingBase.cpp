// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/oversampling/OversamplingBase.h"

OversamplingBase::OversamplingBase()
{
    // The base constructor's initOversampling call reaches only the base's empty version, so this
    // class initialises its own fields here.
    initOversampling();
}

void OversamplingBase::initOversampling()
{
    transitionGain = 1.0;
    newInverseLength = previousInverseLength = 0.0;
    newLength = previousLength = 0;
}

void OversamplingBase::updateOversampledRate()
{
    OversamplingBase2::updateOversampledRate();

    // A transition is recorded only when the limited index differs from the last one seen. Lengths
    // are 16384 shifted by the index: going from applied 1x to index 3 gives a previous length of
    // 16384 and a new length of 131072.
    if (factorIndex != lastSeenFactorIndex)
    {
        lastSeenFactorIndex = factorIndex;
        transitionState = transitionStarted;
        // Reads the applied index before applyOversampling replaces it.
        previousLength = transitionSamplesPerFactor << appliedFactorIndex;
        newLength = transitionSamplesPerFactor << factorIndex;
        previousInverseLength = 1.0 / previousLength;
        newInverseLength = 1.0 / newLength;
    }
}

void OversamplingBase::applyOversampling()
{
    OversamplingBase2::applyOversampling();
    transitionState = transitionApplied;
}
