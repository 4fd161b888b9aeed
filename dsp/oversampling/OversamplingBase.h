// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/oversampling/OversamplingBase2.h"

// Variant of OversamplingBase2 that also records a pending factor transition (state, gain
// and the lengths of the old and new factor's fades). Kept for chains that fade between
// factors themselves; the amplifier chains use OversamplingBase2.
class OversamplingBase : public OversamplingBase2
{
public:
    OversamplingBase();

    void initOversampling() override;
    void updateOversampledRate() override;
    void applyOversampling() override;

    enum TransitionState
    {
        transitionStarted = 0,
        transitionApplied = 2,
        transitionIdle = 3
    };

    int getTransitionState() const noexcept { return transitionState; }
    int getLastSeenFactorIndex() const noexcept { return lastSeenFactorIndex; }
    int getNewFactorLength() const noexcept { return newLength; }
    int getPreviousFactorLength() const noexcept { return previousLength; }
    double getTransitionGain() const noexcept { return transitionGain; }

private:
    // Samples of a factor transition per sub-sample factor at the host rate.
    static constexpr int transitionSamplesPerFactor = 16384;

    int lastSeenFactorIndex = 0;
    int transitionState = transitionIdle;
    double transitionGain = 1.0;
    double newInverseLength = 0.0, previousInverseLength = 0.0;
    int newLength = 0, previousLength = 0;
};
