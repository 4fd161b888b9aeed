// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Core curves of the output transformer by effective rate, shared read-only by every
// transformer. The eight listed rates use the embedded tables; any other rate gets its curve
// built once with the generator's own physics (TransformerCurve.h) and kept for the life of
// the process, so every rate has the same passband gain and low cut-off.
struct TransformerCurveRecord
{
    const double* table = nullptr; // size points, u from -scale to +scale
    int size = 0;
    double scale = 0.0;
    double indexPerInput = 0.0; // 0.5 / scale
    float rate = 0.0f;

    // Per-sample weights at this rate.
    double stateWeight = 0.0;
    double inputWeight1 = 0.0, inputWeight2 = 0.0;
    double oldStateWeight = 0.0, newStateWeight = 0.0;

    // The same weights as table positions: position = (u x indexPerInput + 0.5) x (size - 1)
    // for u = state x stateWeight + a x inputWeight1 + b x inputWeight2.
    double positionPerState = 0.0;
    double positionPerInput1 = 0.0, positionPerInput2 = 0.0;
    double positionAtZero = 0.0;
};

namespace transformer
{
/** The record for an effective rate (Hz). May build a curve (about a millisecond) and takes
    a lock: not for the audio thread. The record stays valid for the life of the process.
    Rates that are not positive and finite get the 44.1 kHz record. */
const TransformerCurveRecord& curveForRate (float effectiveRate);
} // namespace transformer
