// SPDX-License-Identifier: GPL-3.0-or-later
#include "amps/mbmvc1/MBMVC1Model.h"

// Points every preamp tube at preamp table set 0, then gives the power amp the phase-inverter and
// power-tube tables.
void MBMVC1Model::connectTables (Preamp& preamp, PowerAmp& powerAmp)
{
    const auto& tables = tubetables::TubeTables::get();
    for (int tube = 0; tube < Preamp::numTubes; ++tube)
        preamp.connectTube (tube, tables.preamp (0));
    powerAmp.connectTables (tables.phaseInverter(), tables.powerTube());
}
