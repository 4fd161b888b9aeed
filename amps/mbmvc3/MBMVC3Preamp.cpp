// SPDX-License-Identifier: GPL-3.0-or-later
#include "amps/mbmvc3/MBMVC3Preamp.h"

// The DC blocker's corner is set once, before the state is cleared and the coefficients are first
// installed.
MBMVC3Preamp::MBMVC3Preamp()
{
    dcBlocker.setCutoff (dcBlockerCutoff);
    clearState();
    initCoefficients();
}

// Only seven stages have settings. The channel reaches just postFifthTube, preSixthTube and
// sendLevel, so nothing before the fifth tube follows the channel. The channel is read once so
// those three stages agree.
void MBMVC3Preamp::pushSettings (std::uint32_t bits) noexcept
{
    const int c = channel.get();
    if ((bits & toneStackBit) != 0)
    {
        toneStack.setLow (low.get());
        toneStack.setMid (mid.get());
        toneStack.setHigh (high.get());
    }
    if ((bits & gainBit) != 0)
        gainStage.setGain (gain.get());
    if ((bits & preFourthTubeBit) != 0)
        preFourthTube.setMode (modeSwitch());
    if ((bits & postFifthTubeBit) != 0)
        postFifthTube.setChannel (c);
    if ((bits & preSixthTubeBit) != 0)
        preSixthTube.setChannel (c);
    if ((bits & masterBit) != 0)
        masterStage.setMaster (master.get());
    if ((bits & sendLevelBit) != 0)
        sendLevel.setChannel (c);
    pushEQ (bits);
}

// Must see the same bits as the preceding pushSettings, or stages would rebuild from stale fields;
// the calls run in chain order.
void MBMVC3Preamp::updateStages (std::uint32_t bits)
{
    updateIf (bits, toneStackBit, toneStack);
    updateIf (bits, gainBit, gainStage);
    updateIf (bits, preFourthTubeBit, preFourthTube);
    updateIf (bits, postFifthTubeBit, postFifthTube);
    updateIf (bits, preSixthTubeBit, preSixthTube);
    updateIf (bits, masterBit, masterStage);
    updateIf (bits, sendLevelBit, sendLevel);
    updateEQ (bits);
}
