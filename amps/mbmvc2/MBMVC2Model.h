// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amps/mbmvc2/MBMVC2PowerAmp.h"
#include "amps/mbmvc2/MBMVC2Preamp.h"

// Amplifier model B as the amplifier module sees it.
struct MBMVC2Model
{
    using Preamp = MBMVC2Preamp;
    using PowerAmp = MBMVC2PowerAmp;
    static constexpr const char* name = "MBMVC2Amp";
    static constexpr bool channelToPowerAmp = false;

    /** Tubes 1 to 3 read the second preamp set, tube 4 the first; both power triodes the
        phase-inverter curve and both pairs the power-tube curve. */
    static void connectTables (Preamp& preamp, PowerAmp& powerAmp);
};
