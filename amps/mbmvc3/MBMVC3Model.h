// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amps/mbmvc3/MBMVC3PowerAmp.h"
#include "amps/mbmvc3/MBMVC3Preamp.h"

// Amplifier model C as the amplifier module sees it.
struct MBMVC3Model
{
    using Preamp = MBMVC3Preamp;
    using PowerAmp = MBMVC3PowerAmp;
    static constexpr const char* name = "MBMVC3Amp";
    static constexpr bool channelToPowerAmp = true;

    /** All six preamp tubes read the third preamp set; both power triodes the
        phase-inverter curve and both pairs the power-tube curve. */
    static void connectTables (Preamp& preamp, PowerAmp& powerAmp);
};
