// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "resources/TubeTableLayout.h"

// Typed, read-only view of the embedded tube and transformer tables. The bytes are linked
// into the binary once and shared by every instance; get() checks their layout on first use
// (thread-safe) and hands out pointers into them.
namespace tubetables
{
struct PreampTableSet
{
    const float* outputSurface = nullptr; // 2 components x input x state points
    const float* outputWeights = nullptr; // 16: component 0 by rate index, then component 1
    const float* outputOffsets = nullptr; // 8 by rate index
    const float* stateSurface = nullptr;
    const float* stateWeights = nullptr;
    const float* stateOffsets = nullptr;
    float inputMin = 0.0f, inputMax = 0.0f;
    int inputCount = 0;
    float stateMin = 0.0f, stateMax = 0.0f;
    int stateCount = 0;
};

struct CurveTable
{
    const float* values = nullptr;
    float min = 0.0f, max = 0.0f;
    int count = 0;
};

class TubeTables
{
public:
    /** The process-wide tables, validated once. */
    static const TubeTables& get();

    /** False when an embedded table does not have the expected layout or holds a value
        that is not finite; every pointer is then null. */
    bool isValid() const noexcept { return valid; }

    /** Preamp set 0, 1 or 2 (PreampTubeTables1..3). */
    const PreampTableSet& preamp (int set) const noexcept;
    /** The phase-inverter triode over -200..200 V. */
    const CurveTable& phaseInverter() const noexcept { return inverter; }
    /** The power tube on its load line over -500..500 V. */
    const CurveTable& powerTube() const noexcept { return power; }
    /** The transformer curve of rate index 0..7 (transformerTablePoints doubles), or null. */
    const double* transformerTable (int rateIndex) const noexcept;

private:
    TubeTables();

    bool valid = false;
    PreampTableSet preamps[numPreampSets];
    CurveTable inverter, power;
    const double* transformer = nullptr;
};
} // namespace tubetables
