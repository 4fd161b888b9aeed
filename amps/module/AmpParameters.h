// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/framework/ModuleParameterTable.h"

// The eighteen parameters every amplifier model takes, by module parameter number. The
// names are the model's own texts, spelled exactly so.
namespace ampParameters
{
enum Index : int
{
    onBypass = 0,
    channel,
    modeOn,
    gain,
    low,
    mid,
    high,
    presence,
    master,
    eqOn,
    eqLevel80,
    eqLevel240,
    eqLevel750,
    eqLevel2200,
    eqLevel6600,
    bias,
    sag,
    oversampling,
    count
};

inline constexpr ModuleParameterSpec specs[count] = {
    { "OnBypass", 1.0f },
    { "Channel", 0.0f },
    { "ModeOn", 0.0f },
    { "Gain", 0.5f },
    { "Low", 0.5f },
    { "Mid", 0.5f },
    { "High", 0.5f },
    { "Presence", 0.5f },
    { "Master", 0.5f },
    { "EQOn", 0.0f },
    { "EQFreqLevel80", 0.5f },
    { "EQFreqLEvel240", 0.5f },
    { "EQFreqLEvel750", 0.5f },
    { "EQFreqLEvel2200", 0.5f },
    { "EQFreqLEvel6600", 0.5f },
    { "Bias", 0.5f },
    { "Sag", 0.0f },
    { "Oversampling", 0.0f },
};
static_assert (everyParameterNamed (specs));
} // namespace ampParameters
