// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/framework/ModuleParameterTable.h"

// The cabinet's parameters by module parameter number, with the module's own names. Side B's
// follow side A's in the same order.
namespace cabinetParameters
{
enum Index : int
{
    onBypass,
    stereoOn,
    cabOnA,
    cabTypeA,
    micTypeA,
    micPhaseOnA,
    micAngledOnA,
    micAxisA,
    micDistanceA,
    micPanningA,
    micVolumeA,
    cabOnB,
    cabTypeB,
    micTypeB,
    micPhaseOnB,
    micAngledOnB,
    micAxisB,
    micDistanceB,
    micPanningB,
    micVolumeB,
    micMixAB,
    micVolumeAB,
    count
};

inline constexpr ModuleParameterSpec specs[count] = {
    { "OnBypass", 1.0f },     { "StereoOn", 0.0f },     { "CabOnA", 1.0f },       { "CabTypeA", 0.0f },
    { "MicTypeA", 0.0f },     { "MicPhaseOnA", 0.0f },  { "MicAngledOnA", 0.0f }, { "MicAxisA", 0.0f },
    { "MicDistanceA", 0.0f }, { "MicPanningA", 0.5f },  { "MicVolumeA", 0.5f },   { "CabOnB", 1.0f },
    { "CabTypeB", 0.0f },     { "MicTypeB", 0.0f },     { "MicPhaseOnB", 0.0f },  { "MicAngledOnB", 0.0f },
    { "MicAxisB", 0.0f },     { "MicDistanceB", 0.0f }, { "MicPanningB", 0.5f },  { "MicVolumeB", 0.5f },
    { "MicMixAB", 0.5f },     { "MicVolumeAB", 0.5f },
};
static_assert (everyParameterNamed (specs));
} // namespace cabinetParameters
