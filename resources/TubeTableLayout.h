// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Sizes, axes and stored order of the embedded tube and transformer tables. Shared by the
// generator that writes them and the accessor that reads them. All plain C++.
namespace tubetables
{
// Rates the per-rate tables are made for, by rate index.
constexpr int numRates = 8;
constexpr double tableRates[numRates] = { 44100.0,  48000.0,  88200.0,  96000.0,
                                          176400.0, 192000.0, 352800.0, 384000.0 };

// Preamp sets: two surfaces (output, next state) over an input x state grid, each stored as
// two principal components (input-major), two unused zero floats, 2 x 8 weights and
// 8 offsets by rate index.
constexpr int preampInputPoints = 2049;
constexpr int preampStatePoints = 129;
constexpr int preampComponentSize = preampInputPoints * preampStatePoints;
constexpr int preampSurfaceSize = 2 * preampComponentSize;
constexpr int preampPadding = 2;
constexpr int preampWeightCount = 2 * numRates;
constexpr int preampOffsetCount = numRates;
constexpr int preampPartSize = preampSurfaceSize + preampPadding + preampWeightCount + preampOffsetCount;
constexpr int preampSetSize = 2 * preampPartSize;

constexpr int numPreampSets = 3;
constexpr float preampInputMin = -270.0f;
constexpr float preampInputMax = 270.0f;

struct StateAxis
{
    float min, max;
};
// Cathode-voltage axis of each preamp set.
constexpr StateAxis preampStateAxes[numPreampSets] = { { 1.0f, 5.0f }, { 0.0f, 10.0f }, { 1.0f, 6.0f } };

// Power tables: the phase-inverter triode, then the power tube on its load line.
constexpr int powerTablePoints = 2049;
constexpr float phaseInverterMin = -200.0f, phaseInverterMax = 200.0f;
constexpr float powerTubeMin = -500.0f, powerTubeMax = 500.0f;
constexpr int powerTablesSize = 2 * powerTablePoints;

// Transformer core curves, one per rate index, as doubles.
constexpr int transformerTablePoints = 2048;
constexpr int transformerTablesSize = numRates * transformerTablePoints;
} // namespace tubetables
