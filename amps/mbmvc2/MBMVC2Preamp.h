// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amps/common/PreampChain.h"
#include "amps/common/tubes/Tube2TableReaderPCA.h"
#include "amps/mbmvc2/MBMVC2Stages.h"
#include "dsp/filters/OnePole.h"
#include "resources/TubeTables.h"

// Model B's preamp: four triode stages, the gain control between the first two, the tone
// stack after the second; the channel revoices the inputs of the first three tubes, the
// gain, the tone stack and the master. The first three tubes read a hotter table set than
// the fourth.
class MBMVC2Preamp final : public PreampChain<MBMVC2Preamp>
{
public:
    // Sizes tubes[] and sets which index is the last one, the tube that MBMVC2Model::connectTables
    // gives the other table set.
    static constexpr int numTubes = 4;

    MBMVC2Preamp();

    // Inspection.
    const MBMVC2PreFirstTubeThickStage& getPreFirstTube() const noexcept { return preFirstTube; }
    const MBMVC2GainStage& getGainStage() const noexcept { return gainStage; }
    const MBMVC2PreSecondTubeStage& getPreSecondTube() const noexcept { return preSecondTube; }
    const MBMVC2ToneStackStage& getToneStack() const noexcept { return toneStack; }
    const MBMVC2PostToneStackStage& getPostToneStack() const noexcept { return postToneStack; }
    const MBMVC2PreThirdTubeStage& getPreThirdTube() const noexcept { return preThirdTube; }
    const MBMVC2PreFourthTubeThickStage& getPreFourthTube() const noexcept { return preFourthTube; }
    const MBMVC2MasterStage& getMaster() const noexcept { return masterStage; }
    // i & 3 wraps any index into 0 to 3, which works only because numTubes is 4. For example,
    // getTube(5) returns tube2 (index 1), and getTube(-1) returns tube4 (index 3).
    const Tube2TableReaderPCA& getTube (int i) const noexcept { return *tubes[i & 3]; }

private:
    // The chain templates call the private hooks and members below through these friendships.
    friend class OversampledChain<MBMVC2Preamp>;
    friend class PreampChain<MBMVC2Preamp>;

    // One bit per stage that has settings. pushSettings and updateStages test the same bits, so an
    // added adjustable stage needs a bit here, a branch in both functions and a line in
    // startCoefficientRamps.
    enum : std::uint32_t
    {
        preFirstTubeBit = 1u << 0,
        gainBit = 1u << 1,
        preSecondTubeBit = 1u << 2,
        toneStackBit = 1u << 3,
        postToneStackBit = 1u << 4,
        preThirdTubeBit = 1u << 5,
        preFourthTubeBit = 1u << 6,
        masterBit = 1u << 7
    };

    // A channel change refreshes every adjustable stage except preFourthTube, whose network
    // depends only on the mode.
    static constexpr std::uint32_t channelStages = preFirstTubeBit | gainBit | preSecondTubeBit | toneStackBit
                                                   | postToneStackBit | preThirdTubeBit | masterBit;
    // The two thick stages; the mode switch changes only their bypass capacitors.
    static constexpr std::uint32_t modeStages = preFirstTubeBit | preFourthTubeBit;
    static constexpr std::uint32_t gainStages = gainBit;
    static constexpr std::uint32_t toneStages = toneStackBit;
    static constexpr std::uint32_t masterStages = masterBit;

    static constexpr float dcBlockerCutoff = 4.9778f;

    // Visits each member in processing order, including the frame's eq between the DC blocker and
    // the send level. A member that processes samples but is missing here would be skipped by
    // whatever the chain applies to all members.
    template <typename F>
    void forEachMember (F&& f)
    {
        f (preFirstTube);
        f (tube1);
        f (gainStage);
        f (preSecondTube);
        f (tube2);
        f (toneStack);
        f (postToneStack);
        f (preThirdTube);
        f (tube3);
        f (postThirdTube);
        f (preFourthTube);
        f (tube4);
        f (masterStage);
        f (dcBlocker);
        f (eq);
        f (sendLevel);
    }

    void pushSettings (std::uint32_t bits) noexcept;
    void updateStages (std::uint32_t bits);

    // Only the eight adjustable stages ramp. The tubes, postThirdTube, the DC blocker and the send
    // level have no coefficient ramp.
    void startCoefficientRamps() noexcept
    {
        preFirstTube.startCoefficientRamp();
        gainStage.startCoefficientRamp();
        preSecondTube.startCoefficientRamp();
        toneStack.startCoefficientRamp();
        postToneStack.startCoefficientRamp();
        preThirdTube.startCoefficientRamp();
        preFourthTube.startCoefficientRamp();
        masterStage.startCoefficientRamp();
    }

    // The first tube's input network runs over the whole span. tubeLineMono then runs the tubes
    // and calls the lambda with the index of the tube just run and a sub-span (start, length) of
    // x. The lambda filters that sub-span in place through the networks that lie between this tube
    // and the next.
    inline void membersMono (double* x, int n) noexcept
    {
        spanMono (preFirstTube, x, n);
        // The equaliser's switch is read once for the span, as a whole-span run would.
        const bool eqRuns = eqOn.get();
        tubeLineMono (tubes, x, n,
                      [&] (int tube, int start, int length)
                      {
                          double* const c = x + start;
                          switch (tube)
                          {
                              // After tube1: the gain control, then the second tube's input
                              // network.
                              case 0:
                                  seriesSpanMono (c, length, gainStage, preSecondTube);
                                  break;
                              // After tube2: the tone stack, its coupling network, then the third
                              // tube's input.
                              case 1:
                                  seriesSpanMono (c, length, toneStack, postToneStack, preThirdTube);
                                  break;
                              // After tube3: model A's coupling network, then the fourth tube's
                              // input.
                              case 2:
                                  seriesSpanMono (c, length, postThirdTube, preFourthTube);
                                  break;
                              // After the last tube (index 3): the master, then endMono runs the
                              // DC blocker, the equaliser if eqRuns is true, and the send level.
                              default:
                                  spanMono (masterStage, c, length);
                                  endMono (dcBlocker, sendLevel, c, length, eqRuns);
                                  break;
                          }
                      });
    }

    // Routing is identical to membersMono but with separate left and right buffers, so the two
    // switch statements must be kept in step.
    inline void membersStereo (double* l, double* r, int n) noexcept
    {
        spanStereo (preFirstTube, l, r, n);
        const bool eqRuns = eqOn.get();
        tubeLineStereo (tubes, l, r, n,
                        [&] (int tube, int start, int length)
                        {
                            double* const cl = l + start;
                            double* const cr = r + start;
                            switch (tube)
                            {
                                case 0:
                                    seriesSpanStereo (cl, cr, length, gainStage, preSecondTube);
                                    break;
                                case 1:
                                    seriesSpanStereo (cl, cr, length, toneStack, postToneStack, preThirdTube);
                                    break;
                                case 2:
                                    seriesSpanStereo (cl, cr, length, postThirdTube, preFourthTube);
                                    break;
                                default:
                                    spanStereo (masterStage, cl, cr, length);
                                    endStereo (dcBlocker, sendLevel, cl, cr, length, eqRuns);
                                    break;
                            }
                        });
    }

    // Members in chain order (the graphic equaliser is the frame's, after the DC blocker).
    MBMVC2PreFirstTubeThickStage preFirstTube;
    Tube2TableReaderPCA tube1;
    MBMVC2GainStage gainStage;
    MBMVC2PreSecondTubeStage preSecondTube;
    Tube2TableReaderPCA tube2;
    MBMVC2ToneStackStage toneStack;
    MBMVC2PostToneStackStage postToneStack;
    MBMVC2PreThirdTubeStage preThirdTube;
    Tube2TableReaderPCA tube3;
    MBMVC2PostThirdTubeStage postThirdTube;
    MBMVC2PreFourthTubeThickStage preFourthTube;
    Tube2TableReaderPCA tube4;
    MBMVC2MasterStage masterStage;
    // Sits after the master and before the frame's equaliser, removing the offset the tubes leave
    // in the signal.
    OnePole dcBlocker;
    MBMVC2SendLevelStage sendLevel;

    // Pointers fixed at construction to the four tube members in chain order. tubeLineMono,
    // tubeLineStereo and getTube index them, so the order here decides which networks follow which
    // tube.
    Tube2TableReaderPCA* const tubes[numTubes] = { &tube1, &tube2, &tube3, &tube4 };
};
