// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amps/mbmvc1/MBMVC1PowerAmp.h"
#include "amps/mbmvc1/MBMVC1Preamp.h"

// Amplifier model A as the amplifier module sees it.
struct MBMVC1Model
{
    using Preamp = MBMVC1Preamp;
    using PowerAmp = MBMVC1PowerAmp;
    static constexpr const char* name = "MBMVC1Amp";
    static constexpr bool channelToPowerAmp = false;

    /** All four preamp tubes read the first preamp set; both power triodes the phase-inverter
        curve and both pairs the power-tube curve. */
    static void connectTables (Preamp& preamp, PowerAmp& powerAmp);
};
