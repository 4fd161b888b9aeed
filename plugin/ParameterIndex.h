// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The 52 host parameters by host index, in the order the host sees them. The parameter
// table (ParameterTable.h) holds one row per name here and checks at compile time that
// row i is the row of index i.
namespace HostIndex
{
enum : int
{
    onBypass,
    inputChannel,
    inputVolume,
    gateOn,
    gateThr,
    gateAtt,
    gateDec,
    oversampling,
    ampOn,
    ampType,
    ampChannel,
    ampModOn,
    ampGain,
    ampLow,
    ampMid,
    ampHigh,
    ampPresence,
    ampMaster,
    ampEQOn,
    ampEQFreqLevel80,
    ampEQFreqLevel320,
    ampEQFreqLevel750,
    ampEQFreqLevel2200,
    ampEQFreqLevel6600,
    ampBias,
    ampSag,
    stereoCabIrOn,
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
    autoIrResampleOn,
    outputFilterOn,
    outputHighpass,
    outputLowpass,
    outputVolume,
    limiterOn,
    count
};
} // namespace HostIndex

constexpr int numHostParameters = HostIndex::count;
static_assert (numHostParameters == 52);
