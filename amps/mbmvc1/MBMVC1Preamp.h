#pragma once

#include "amps/common/Knob.h"
#include "amps/common/OversampledChain.h"
#include "amps/common/tubes/Tube2TableReaderPCA.h"
#include "amps/mbmvc1/MBMVC1Stages.h"
#include "dsp/filters/GraphicEQ.h"
#include "dsp/filters/OnePole.h"
#include "resources/TubeTables.h"

// Model A's preamp: four triode stages with the tone stack after the first tube, the gain
// control after the tone stack, the bold master before the fourth tube, then a DC blocker,
// the optional graphic EQ and the send level.
class MBMVC1Preamp final : public OversampledChain<MBMVC1Preamp>
{
public:
    static constexpr float outputScale = 1.0f;
    static constexpr int numTubes = 4;

    MBMVC1Preamp();

    /** Tube 0..3 reads the given shared table set. */
    void connectTube (int tube, const tubetables::PreampTableSet& set);

    // Controls: any thread. A setter stores; the matching *Changed() has the stages
    // recomputed at the next block start (and ramped from there).
    void setChannel (int c) noexcept { channel.set (c); }
    void setModeOn (bool on) noexcept { modeOn.set (on); }
    void setGain (float v) noexcept { gain.set (v); }
    void setLow (float v) noexcept { low.set (v); }
    void setMid (float v) noexcept { mid.set (v); }
    void setHigh (float v) noexcept { high.set (v); }
    void setMaster (float v) noexcept { master.set (v); }
    void setEQOn (bool on) noexcept { eqOn.set (on); }
    void setEQLevel80 (float v) noexcept { eqLevels[0].set (v); }
    void setEQLevel240 (float v) noexcept { eqLevels[1].set (v); }
    void setEQLevel750 (float v) noexcept { eqLevels[2].set (v); }
    void setEQLevel2200 (float v) noexcept { eqLevels[3].set (v); }
    void setEQLevel6600 (float v) noexcept { eqLevels[4].set (v); }

    void channelChanged() noexcept { request (gainBit | postSecondTubeBit | postFourthTubeBit); }
    void modeChanged() noexcept { request (masterBit); }
    void gainChanged() noexcept { request (gainBit); }
    void toneChanged() noexcept { request (toneStackBit); }
    void masterChanged() noexcept { request (masterBit); }
    void eqChanged() noexcept { request (eqBit); }

    // Inspection.
    const MBMVC1ToneStackStage& getToneStack() const noexcept { return toneStack; }
    const MBMVC1GainStage& getGainStage() const noexcept { return gainStage; }
    const MBMVC1PostSecondTubeStage& getPostSecondTube() const noexcept { return postSecondTube; }
    const MBMVC1MasterBoldStage& getMaster() const noexcept { return masterStage; }
    const MBMVC1PostFourthTubeStage& getPostFourthTube() const noexcept { return postFourthTube; }
    const GraphicEQ& getEQ() const noexcept { return eq; }
    const Tube2TableReaderPCA& getTube (int i) const noexcept { return *tubes[i & 3]; }

private:
    friend class OversampledChain<MBMVC1Preamp>;

    enum : std::uint32_t
    {
        toneStackBit = 1u << 0,
        gainBit = 1u << 1,
        postSecondTubeBit = 1u << 2,
        masterBit = 1u << 3,
        postFourthTubeBit = 1u << 4,
        eqBit = 1u << 5
    };

    // Between the second and third tubes the plate swing is divided down.
    static constexpr double tube3InputScale = 0.464;
    static constexpr float dcBlockerCutoff = 4.9778f;

    template <typename F>
    void forEachMember (F&& f)
    {
        f (preFirstTube);
        f (tube1);
        f (toneStack);
        f (gainStage);
        f (preSecondTube);
        f (tube2);
        f (postSecondTube);
        f (tube3);
        f (masterStage);
        f (preFourthTube);
        f (tube4);
        f (postFourthTube);
        f (dcBlocker);
        f (eq);
        f (sendLevel);
    }

    void pushSettings (std::uint32_t bits) noexcept;
    void updateStages (std::uint32_t bits);

    void startCoefficientRamps() noexcept
    {
        toneStack.startCoefficientRamp();
        gainStage.startCoefficientRamp();
        postSecondTube.startCoefficientRamp();
        postFourthTube.startCoefficientRamp();
        masterStage.startCoefficientRamp();
    }

    inline void membersMono (double* x) noexcept
    {
        preFirstTube.processMono (x);
        tube1.processMono (x);
        toneStack.processMono (x);
        gainStage.processMono (x);
        preSecondTube.processMono (x);
        tube2.processMono (x);
        postSecondTube.processMono (x);
        *x *= tube3InputScale;
        tube3.processMono (x);
        masterStage.processMono (x);
        preFourthTube.processMono (x);
        tube4.processMono (x);
        postFourthTube.processMono (x);
        dcBlocker.highpassMono (x);
        if (eqOn.get())
            eq.processMono (x);
        sendLevel.processMono (x);
    }

    inline void membersStereo (double* l, double* r) noexcept
    {
        preFirstTube.processStereo (l, r);
        tube1.processStereo (l, r);
        toneStack.processStereo (l, r);
        gainStage.processStereo (l, r);
        preSecondTube.processStereo (l, r);
        tube2.processStereo (l, r);
        postSecondTube.processStereo (l, r);
        *l *= tube3InputScale;
        *r *= tube3InputScale;
        tube3.processStereo (l, r);
        masterStage.processStereo (l, r);
        preFourthTube.processStereo (l, r);
        tube4.processStereo (l, r);
        postFourthTube.processStereo (l, r);
        dcBlocker.highpassStereo (l, r);
        if (eqOn.get())
            eq.processStereo (l, r);
        sendLevel.processStereo (l, r);
    }

    // Knob store: the last value of every control.
    Knob<int> channel;
    Knob<bool> modeOn;
    Knob<float> gain, low, mid, high, master;
    Knob<bool> eqOn;
    Knob<float> eqLevels[GraphicEQ::numBands];

    // Members in chain order.
    MBMVC1PreFirstTubeStage preFirstTube;
    Tube2TableReaderPCA tube1;
    MBMVC1ToneStackStage toneStack;
    MBMVC1GainStage gainStage;
    MBMVC1PreSecondTubeStage preSecondTube;
    Tube2TableReaderPCA tube2;
    MBMVC1PostSecondTubeStage postSecondTube;
    Tube2TableReaderPCA tube3;
    MBMVC1MasterBoldStage masterStage;
    MBMVC1PreFourthTubeStage preFourthTube;
    Tube2TableReaderPCA tube4;
    MBMVC1PostFourthTubeStage postFourthTube;
    OnePole dcBlocker;
    GraphicEQ eq;
    MBMVC1SendLevelStage sendLevel;

    Tube2TableReaderPCA* const tubes[numTubes] = { &tube1, &tube2, &tube3, &tube4 };
};
