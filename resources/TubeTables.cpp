// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/TubeTables.h"

#include "resources/EmbeddedData.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

// Declares the five linked table blobs: three preamp sets, the power tables and the transformer
// curves.
CELLARO_EMBEDDED_BLOB (PreampTubeTables1)
CELLARO_EMBEDDED_BLOB (PreampTubeTables2)
CELLARO_EMBEDDED_BLOB (PreampTubeTables3)
CELLARO_EMBEDDED_BLOB (PowerTubeTables)
CELLARO_EMBEDDED_BLOB (TransformerTables)

namespace tubetables
{
namespace
{
    // Returns null if the byte size is wrong, the start is misaligned for T, or any value is not
    // finite. A preamp set holds 2 x (2 x 2049 x 129 + 2 + 16 + 8) = 1,057,336 floats, and every
    // one is scanned.
    template <typename T>
    const T* typed (const EmbeddedBlob& blob, std::size_t count)
    {
        if (blob.size != count * sizeof (T)
            || reinterpret_cast<std::uintptr_t> (blob.data) % alignof (T) != 0)
            return nullptr;
        const T* values = reinterpret_cast<const T*> (blob.data);
        for (std::size_t i = 0; i < count; ++i)
            if (!std::isfinite (values[i]))
                return nullptr;
        return values;
    }

    // Each set has two parts: part 0 for output, part 1 for next state. Each part holds a surface,
    // two padding floats that must be zero, 16 weights and 8 offsets. Non-zero padding means the
    // layout does not match, so the set is rejected.
    bool fillPreamp (PreampTableSet& set, const float* data, const StateAxis& axis)
    {
        if (data == nullptr)
            return false;
        const float* part = data;
        const float* parts[2][3];
        for (int p = 0; p < 2; ++p, part += preampPartSize)
        {
            const float* padding = part + preampSurfaceSize;
            if (padding[0] != 0.0f || padding[1] != 0.0f)
                return false;
            parts[p][0] = part;
            parts[p][1] = padding + preampPadding;
            parts[p][2] = parts[p][1] + preampWeightCount;
        }
        set.outputSurface = parts[0][0];
        set.outputWeights = parts[0][1];
        set.outputOffsets = parts[0][2];
        set.stateSurface = parts[1][0];
        set.stateWeights = parts[1][1];
        set.stateOffsets = parts[1][2];
        set.inputMin = preampInputMin;
        set.inputMax = preampInputMax;
        set.inputCount = preampInputPoints;
        set.stateMin = axis.min;
        set.stateMax = axis.max;
        set.stateCount = preampStatePoints;
        return true;
    }
} // namespace

const TubeTables& TubeTables::get()
{
    // A function-local static, so the blobs are checked on the first call only, and concurrent
    // first callers wait for it.
    static const TubeTables tables;
    return tables;
}

TubeTables::TubeTables()
{
    const float* preampData[numPreampSets] = {
        typed<float> (PreampTubeTables1_blob(), (std::size_t) preampSetSize),
        typed<float> (PreampTubeTables2_blob(), (std::size_t) preampSetSize),
        typed<float> (PreampTubeTables3_blob(), (std::size_t) preampSetSize),
    };
    const float* powerData = typed<float> (PowerTubeTables_blob(), (std::size_t) powerTablesSize);
    const double* transformerData =
        typed<double> (TransformerTables_blob(), (std::size_t) transformerTablesSize);

    bool ok = powerData != nullptr && transformerData != nullptr;
    for (int s = 0; s < numPreampSets; ++s)
        ok = fillPreamp (preamps[s], preampData[s], preampStateAxes[s]) && ok;

    // On any failure, all preamp sets are cleared. Inverter, power and transformer keep their null
    // defaults, and valid stays false, so no partial tables are handed out.
    if (!ok)
    {
        for (auto& p : preamps)
            p = {};
        return;
    }

    // The power blob holds the phase-inverter curve first, then the power-tube curve, each 2049
    // floats.
    inverter = { powerData, phaseInverterMin, phaseInverterMax, powerTablePoints };
    power = { powerData + powerTablePoints, powerTubeMin, powerTubeMax, powerTablePoints };
    transformer = transformerData;
    valid = true;
}

const PreampTableSet& TubeTables::preamp (int set) const noexcept
{
    static const PreampTableSet none{};
    // An out-of-range set number gets a shared empty set whose pointers are all null.
    return set >= 0 && set < numPreampSets ? preamps[set] : none;
}

const double* TubeTables::transformerTable (int rateIndex) const noexcept
{
    if (transformer == nullptr || rateIndex < 0 || rateIndex >= numRates)
        return nullptr;
    // Curves are stored one per rate. Rate index 3 (96 kHz) starts 3 x 2048 = 6144 doubles in.
    return transformer + (std::size_t) rateIndex * (std::size_t) transformerTablePoints;
}
} // namespace tubetables
