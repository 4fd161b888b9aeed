#include "amps/mbmvc1/MBMVC1Preamp.h"

#include "amps/common/tubes/TableConnection.h"

MBMVC1Preamp::MBMVC1Preamp()
{
    dcBlocker.setCutoff (dcBlockerCutoff);
    clearState();
    initCoefficients();
}

void MBMVC1Preamp::connectTube (int tube, const tubetables::PreampTableSet& set)
{
    if (tube >= 0 && tube < numTubes)
        connectTable (*tubes[tube], set);
}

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
        masterStage.setMode (modeOn.get() ? 1 : 0);
        masterStage.setMaster (master.get());
    }
    if ((bits & postFourthTubeBit) != 0)
        postFourthTube.setChannel (channel.get());
    if ((bits & eqBit) != 0)
        for (int band = 0; band < GraphicEQ::numBands; ++band)
            eq.setBandLevel (band, eqLevels[band].get());
}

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
    if ((bits & eqBit) != 0)
        eq.update();
}
