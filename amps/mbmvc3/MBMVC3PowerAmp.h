// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amps/common/PowerAmpChain.h"
#include "amps/mbmvc3/MBMVC3Stages.h"

struct MBMVC3PowerAmpStages
{
    using Output = MBMVC3OutputStage;
    using PrePhaseInverter = MBMVC3PrePhaseInverterTubeStage;
    using Presence = MBMVC3PresenceStage;
    using PostPresence = MBMVC3PostPresenceStage;
    static constexpr bool presenceTakesChannel = true;
};

// Model C's power amp: its presence network follows the channel as well.
class MBMVC3PowerAmp final : public PowerAmpChain<MBMVC3PowerAmpStages>
{
};
