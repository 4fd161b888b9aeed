// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amps/common/tubes/Tube1TableReader.h"
#include "amps/common/tubes/Tube2TableReaderPCA.h"
#include "resources/TubeTables.h"

// Points a tube reader at one of the shared, read-only embedded tables (never copied).
inline void connectTable (Tube2TableReaderPCA& reader, const tubetables::PreampTableSet& set)
{
    reader.setTableRange (set.inputMin, set.inputMax, set.inputCount, set.stateMin, set.stateMax,
                          set.stateCount);
    reader.setTables (set.outputSurface, set.outputWeights, set.outputOffsets, set.stateSurface,
                      set.stateWeights, set.stateOffsets);
}

inline void connectTable (Tube1TableReader& reader, const tubetables::CurveTable& curve)
{
    reader.setTableRange (curve.min, curve.max, curve.count);
    reader.setTable (curve.values);
}
