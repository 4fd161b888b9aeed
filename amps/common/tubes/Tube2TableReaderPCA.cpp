#include "amps/common/tubes/Tube2TableReaderPCA.h"

#include "amps/common/tubes/TableRates.h"

#include <cstring>

Tube2TableReaderPCA::Tube2TableReaderPCA()
{
    mix.store (packMix (0, 0, 0.0f), std::memory_order_relaxed);
    clearState();
    initCoefficients();
}

Tube2TableReaderPCA::~Tube2TableReaderPCA()
{
    outputSurface = outputWeights = outputOffsets = nullptr;
    stateSurface = stateWeights = stateOffsets = nullptr;
}

void Tube2TableReaderPCA::setTableRange (float newXMin, float newXMax, int newXCount, float newYMin,
                                         float newYMax, int newYCount)
{
    xMin = newXMin;
    xMax = newXMax;
    xCount = newXCount;
    yMin = newYMin;
    yMax = newYMax;
    yCount = newYCount;
    componentSize = xCount * yCount;
    xLastIndex = xCount - 1;
    yLastIndex = yCount - 1;
    xSpan = xMax - xMin;
    xOffset = -xMin;
    xScale = (float) (xCount - 1) / (xMax - xMin);
    ySpan = yMax - yMin;
    yOffset = -yMin;
    yScale = (float) (yCount - 1) / (yMax - yMin);
    rebuildCombinedTable();
}

void Tube2TableReaderPCA::setTables (const float* newOutputSurface, const float* newOutputWeights,
                                     const float* newOutputOffsets, const float* newStateSurface,
                                     const float* newStateWeights, const float* newStateOffsets)
{
    outputSurface = newOutputSurface;
    outputWeights = newOutputWeights;
    outputOffsets = newOutputOffsets;
    stateSurface = newStateSurface;
    stateWeights = newStateWeights;
    stateOffsets = newStateOffsets;
    rebuildCombinedTable();
}

void Tube2TableReaderPCA::update()
{
    const float rate = tablerates::effectiveRate (sampleRate, factorIndex);
    if (rate == effectiveRate || !(rate > 0.0f))
        return;
    effectiveRate = rate;

    const int index = tablerates::rateIndexFor (rate);
    if (index >= 0)
    {
        rateIndex = index;
        mix.store (packMix (index, index, 0.0f), std::memory_order_release);
        rebuildCombinedTable();
        return;
    }

    // Not a listed rate: the weights and offsets vary smoothly (for these tables, linearly)
    // with the sample period, so they are interpolated in 1 / rate.
    const auto at = tablerates::interpolationFor ((double) rate);
    mix.store (packMix (at.lo, at.hi, (float) at.t), std::memory_order_release);
    rebuildCombinedTable();
}

void Tube2TableReaderPCA::rebuildCombinedTable()
{
    // Built only for a rate and a complete table set of at least two points a side.
    if (effectiveRate > 0.0f && outputSurface != nullptr && stateSurface != nullptr
        && outputWeights != nullptr && stateWeights != nullptr && xCount >= 2 && yCount >= 2)
    {
        const Mix m = currentMix();
        Tube2CombinedTable::Source source;
        source.outputSurface = outputSurface;
        source.stateSurface = stateSurface;
        source.xCount = xCount;
        source.yCount = yCount;
        source.output0 = m.output0;
        source.output1 = m.output1;
        source.outputOffset = m.outputOffset;
        source.state0 = m.state0;
        source.state1 = m.state1;
        source.stateOffset = m.stateOffset;
        combined = Tube2CombinedTable::get (source);
        combinedRows = combined->row (0);
        rowStride = combined->getRowStride();
    }
    else
    {
        combined.reset();
        combinedRows = nullptr;
        rowStride = 0;
    }
    startBlock();
}

std::uint64_t Tube2TableReaderPCA::packMix (int lo, int hi, float t) noexcept
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &t, sizeof (bits));
    return (std::uint64_t) bits << 32 | (std::uint64_t) (hi & 0xff) << 8 | (std::uint64_t) (lo & 0xff);
}
