// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amps/common/PowerAmpChain.h"
#include "amps/mbmvc1/MBMVC1Stages.h"

// The stage types that PowerAmpChain is instantiated with for this model, one alias per slot the
// chain expects.
struct MBMVC1PowerAmpStages
{
    using Output = MBMVC1OutputStage;
    using PrePhaseInverter = MBMVC1PrePhaseInverterTubeStage;
    using Presence = MBMVC1PresenceStage;
    using PostPresence = MBMVC1PostPresenceStage;
    // The presence stage here takes no channel: MBMVC1PresenceStage::update builds its network
    // from the presence knob alone.
    static constexpr bool presenceTakesChannel = false;
};

// Model A's power amp.
class MBMVC1PowerAmp final : public PowerAmpChain<MBMVC1PowerAmpStages>
{
};
