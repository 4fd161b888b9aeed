// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amps/common/PowerAmpChain.h"
#include "amps/mbmvc2/MBMVC2Stages.h"

// Lists the four stage types PowerAmpChain builds model B's power amp from; all are fixed model A
// networks except Presence, which maps its knob onto model A's presence pot.
struct MBMVC2PowerAmpStages
{
    using Output = MBMVC2OutputStage;
    using PrePhaseInverter = MBMVC2PrePhaseInverterTubeStage;
    using Presence = MBMVC2PresenceStage;
    using PostPresence = MBMVC2PostPresenceStage;
    // False to match MBMVC2PresenceStage, which has only setPresence and no channel setter.
    static constexpr bool presenceTakesChannel = false;
};

// Model B's power amp.
class MBMVC2PowerAmp final : public PowerAmpChain<MBMVC2PowerAmpStages>
{
};
