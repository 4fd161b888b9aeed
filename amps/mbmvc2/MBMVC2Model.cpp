// SPDX-License-Identifier: GPL-3.0-or-later
#include "amps/mbmvc2/MBMVC2Model.h"

void MBMVC2Model::connectTables (Preamp& preamp, PowerAmp& powerAmp)
{
    // Every tube except the last reads preamp table 1; with numTubes at 4 that covers indexes 0 to
    // 2, and index 3 reads table 0.
    const auto& tables = tubetables::TubeTables::get();
    constexpr int lastTube = Preamp::numTubes - 1;
    for (int tube = 0; tube < lastTube; ++tube)
        preamp.connectTube (tube, tables.preamp (1));
    preamp.connectTube (lastTube, tables.preamp (0));
    powerAmp.connectTables (tables.phaseInverter(), tables.powerTube());
}
