// SPDX-License-Identifier: GPL-3.0-or-later
#include "amps/mbmvc2/MBMVC2Preamp.h"

MBMVC2Preamp::MBMVC2Preamp()
{
    // The DC blocker's corner is set once here; pushSettings never touches it, so no knob or
    // switch moves it later.
    dcBlocker.setCutoff (dcBlockerCutoff);
    clearState();
    initCoefficients();
}

// Copies the owner's current values into each stage whose bit is set. Nothing is recomputed here:
// a stage's coefficients change only when updateStages runs update() for the same bits. The
// channel is read once, so every flagged stage sees the same value even if it changes meanwhile.
void MBMVC2Preamp::pushSettings (std::uint32_t bits) noexcept
{
    const int c = channel.get();
    if ((bits & preFirstTubeBit) != 0)
    {
        preFirstTube.setChannel (c);
        preFirstTube.setMode (modeSwitch());
    }
    if ((bits & gainBit) != 0)
    {
        gainStage.setChannel (c);
        gainStage.setGain (gain.get());
    }
    if ((bits & preSecondTubeBit) != 0)
        preSecondTube.setChannel (c);
    if ((bits & toneStackBit) != 0)
    {
        toneStack.setChannel (c);
        toneStack.setLow (low.get());
        toneStack.setMid (mid.get());
        toneStack.setHigh (high.get());
    }
    if ((bits & postToneStackBit) != 0)
        postToneStack.setChannel (c);
    if ((bits & preThirdTubeBit) != 0)
        preThirdTube.setChannel (c);
    if ((bits & preFourthTubeBit) != 0)
        preFourthTube.setMode (modeSwitch());
    if ((bits & masterBit) != 0)
    {
        masterStage.setChannel (c);
        masterStage.setMaster (master.get());
    }
    pushEQ (bits);
}

// Rebuilds the coefficients of each flagged stage in chain order. It must get the same bits as the
// preceding pushSettings, or a stage would rebuild from stale fields or skip new ones.
void MBMVC2Preamp::updateStages (std::uint32_t bits)
{
    updateIf (bits, preFirstTubeBit, preFirstTube);
    updateIf (bits, gainBit, gainStage);
    updateIf (bits, preSecondTubeBit, preSecondTube);
    updateIf (bits, toneStackBit, toneStack);
    updateIf (bits, postToneStackBit, postToneStack);
    updateIf (bits, preThirdTubeBit, preThirdTube);
    updateIf (bits, preFourthTubeBit, preFourthTube);
    updateIf (bits, masterBit, masterStage);
    updateEQ (bits);
}
