#pragma once

#include "amps/common/PreampChain.h"
#include "amps/common/tubes/Tube2TableReaderPCA.h"
#include "amps/mbmvc3/MBMVC3Stages.h"
#include "dsp/filters/OnePole.h"
#include "resources/TubeTables.h"

// Model C's preamp, the longest of the three: six triode stages with the tone stack right
// after the first. After the second tube the signal splits: the main branch runs through
// the gain control and tubes 3 and 4, a parallel branch only through a coupling network,
// and the two are mixed back before the fifth tube. The channel acts after the fifth tube.
class MBMVC3Preamp final : public PreampChain<MBMVC3Preamp>
{
public:
    static constexpr int numTubes = 6;

    MBMVC3Preamp();

    // Inspection.
    const MBMVC3ToneStackStage& getToneStack() const noexcept { return toneStack; }
    const MBMVC3GainStage& getGainStage() const noexcept { return gainStage; }
    const MBMVC3PreFourthTubeBrightStage& getPreFourthTube() const noexcept { return preFourthTube; }
    const MBMVC3PostFifthTubeStage& getPostFifthTube() const noexcept { return postFifthTube; }
    const MBMVC3PreSixthTubeStage& getPreSixthTube() const noexcept { return preSixthTube; }
    const MBMVC3MasterStage& getMaster() const noexcept { return masterStage; }
    const MBMVC3SendLevelStage& getSendLevel() const noexcept { return sendLevel; }
    const Tube2TableReaderPCA& getTube (int i) const noexcept { return *tubes[(unsigned) i % numTubes]; }

    /** Weight of the mix of the two branches before the fifth tube. */
    static constexpr double branchMix = 0.856;

private:
    friend class OversampledChain<MBMVC3Preamp>;
    friend class PreampChain<MBMVC3Preamp>;

    enum : std::uint32_t
    {
        toneStackBit = 1u << 0,
        gainBit = 1u << 1,
        preFourthTubeBit = 1u << 2,
        postFifthTubeBit = 1u << 3,
        preSixthTubeBit = 1u << 4,
        masterBit = 1u << 5,
        sendLevelBit = 1u << 6
    };

    static constexpr std::uint32_t channelStages = postFifthTubeBit | preSixthTubeBit | sendLevelBit;
    static constexpr std::uint32_t modeStages = preFourthTubeBit;
    static constexpr std::uint32_t gainStages = gainBit;
    static constexpr std::uint32_t toneStages = toneStackBit;
    static constexpr std::uint32_t masterStages = masterBit;

    static constexpr float dcBlockerCutoff = 4.9778f;

    template <typename F>
    void forEachMember (F&& f)
    {
        f (preFirstTube);
        f (tube1);
        f (toneStack);
        f (postToneStack);
        f (preSecondTube);
        f (tube2);
        f (postSecondTube);
        f (gainStage);
        f (preThirdTube);
        f (tube3);
        f (postThirdTube);
        f (preFourthTube);
        f (tube4);
        f (postFourthTube);
        f (tube5);
        f (postFifthTube);
        f (preSixthTube);
        f (tube6);
        f (masterStage);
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
        preFourthTube.startCoefficientRamp();
        postFifthTube.startCoefficientRamp();
        preSixthTube.startCoefficientRamp();
        masterStage.startCoefficientRamp();
    }

    inline void membersMono (double* x) noexcept
    {
        preFirstTube.processMono (x);
        tube1.processMono (x);
        toneStack.processMono (x);
        postToneStack.processMono (x);
        preSecondTube.processMono (x);
        tube2.processMono (x);
        double y = *x;
        postSecondTube.processMono (&y);
        gainStage.processMono (x);
        preThirdTube.processMono (x);
        tube3.processMono (x);
        postThirdTube.processMono (x);
        preFourthTube.processMono (x);
        tube4.processMono (x);
        postFourthTube.processMono (x);
        *x = (y + *x) * branchMix;
        tube5.processMono (x);
        postFifthTube.processMono (x);
        preSixthTube.processMono (x);
        tube6.processMono (x);
        masterStage.processMono (x);
        dcBlocker.highpassMono (x);
        eqMono (x);
        sendLevel.processMono (x);
    }

    inline void membersStereo (double* l, double* r) noexcept
    {
        preFirstTube.processStereo (l, r);
        tube1.processStereo (l, r);
        toneStack.processStereo (l, r);
        postToneStack.processStereo (l, r);
        preSecondTube.processStereo (l, r);
        tube2.processStereo (l, r);
        double yl = *l, yr = *r;
        postSecondTube.processStereo (&yl, &yr);
        gainStage.processStereo (l, r);
        preThirdTube.processStereo (l, r);
        tube3.processStereo (l, r);
        postThirdTube.processStereo (l, r);
        preFourthTube.processStereo (l, r);
        tube4.processStereo (l, r);
        postFourthTube.processStereo (l, r);
        *l = (yl + *l) * branchMix;
        *r = (yr + *r) * branchMix;
        tube5.processStereo (l, r);
        postFifthTube.processStereo (l, r);
        preSixthTube.processStereo (l, r);
        tube6.processStereo (l, r);
        masterStage.processStereo (l, r);
        dcBlocker.highpassStereo (l, r);
        eqStereo (l, r);
        sendLevel.processStereo (l, r);
    }

    // Members in chain order (the graphic equaliser is the frame's, after the DC blocker).
    MBMVC3PreFirstTubeStage preFirstTube;
    Tube2TableReaderPCA tube1;
    MBMVC3ToneStackStage toneStack;
    MBMVC3PostToneStackStage postToneStack;
    MBMVC3PreSecondTubeStage preSecondTube;
    Tube2TableReaderPCA tube2;
    MBMVC3PostSecondTubeStage postSecondTube; // the parallel branch only
    MBMVC3GainStage gainStage;
    MBMVC3PreThirdTubeStage preThirdTube;
    Tube2TableReaderPCA tube3;
    MBMVC3PostThirdTubeStage postThirdTube;
    MBMVC3PreFourthTubeBrightStage preFourthTube;
    Tube2TableReaderPCA tube4;
    MBMVC3PostFourthTubeStage postFourthTube;
    Tube2TableReaderPCA tube5;
    MBMVC3PostFifthTubeStage postFifthTube;
    MBMVC3PreSixthTubeStage preSixthTube;
    Tube2TableReaderPCA tube6;
    MBMVC3MasterStage masterStage;
    OnePole dcBlocker;
    MBMVC3SendLevelStage sendLevel;

    Tube2TableReaderPCA* const tubes[numTubes] = { &tube1, &tube2, &tube3, &tube4, &tube5, &tube6 };
};
