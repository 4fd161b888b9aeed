// SPDX-License-Identifier: GPL-3.0-or-later
#include "amps/mbmvc1/MBMVC1Preamp.h"

// The blocker's cutoff is set before clearState() and initCoefficients() run, so both act on the
// configured filter.
MBMVC1Preamp::MBMVC1Preamp()
{
    dcBlocker.setCutoff (dcBlockerCutoff);
    clearState();
    initCoefficients();
}

// Copies knob values into each stage whose bit is set. Every stage keyed to the channel reads the
// same shared channel value, and the gain stage gets channel and gain together. pushEQ applies the
// same bits to the equaliser.
void MBMVC1Preamp::pushSettings (std::uint32_t bits) noexcept
{
    if ((bits & toneStackBit) != 0)
    {
        toneStack.setLow (low.get());
        toneStack.setMid (mid.get());
        toneStack.setHigh (high.get());
    }
    if ((bits & gainBit) != 0)
    {
        gainStage.setChannel (channel.get());
        gainStage.setGain (gain.get());
    }
    if ((bits & postSecondTubeBit) != 0)
        postSecondTube.setChannel (channel.get());
    if ((bits & masterBit) != 0)
    {
        // The mode switch becomes 1 or 0, and masterBold picks the bold series resistor for any
        // nonzero mode.
        masterStage.setMode (modeOn.get() ? 1 : 0);
        masterStage.setMaster (master.get());
    }
    if ((bits & postFourthTubeBit) != 0)
        postFourthTube.setChannel (channel.get());
    pushEQ (bits);
}

// Each update() builds its network from the values the stage already holds, so pushSettings with
// the same bits must come first or the old settings are rebuilt.
void MBMVC1Preamp::updateStages (std::uint32_t bits)
{
    if ((bits & toneStackBit) != 0)
        toneStack.update();
    if ((bits & gainBit) != 0)
        gainStage.update();
    if ((bits & postSecondTubeBit) != 0)
        postSecondTube.update();
    if ((bits & masterBit) != 0)
        masterStage.update();
    if ((bits & postFourthTubeBit) != 0)
        postFourthTube.update();
    updateEQ (bits);
}
