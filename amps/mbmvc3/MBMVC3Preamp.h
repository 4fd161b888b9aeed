// SPDX-License-Identifier: GPL-3.0-or-later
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
    // Sizes tubes[]; in MBMVC3Model all six tubes read the same table set.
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
    // The cast makes the modulo wrap every index into 0 to 5. For example, getTube(7) returns
    // tube2. With a 32-bit unsigned, -1 becomes 4294967295, and 4294967295 % 6 is 3, so
    // getTube(-1) returns tube4.
    const Tube2TableReaderPCA& getTube (int i) const noexcept { return *tubes[(unsigned) i % numTubes]; }

    /** Weight of the mix of the two branches before the fifth tube. */
    static constexpr double branchMix = 0.856;

private:
    // The chain templates reach the private hooks and members through these friendships.
    friend class OversampledChain<MBMVC3Preamp>;
    friend class PreampChain<MBMVC3Preamp>;

    // One bit per adjustable stage. pushSettings, updateStages and startCoefficientRamps must all
    // cover the same set.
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

    // A channel change refreshes only the stages after the fifth tube and the send level.
    static constexpr std::uint32_t channelStages = postFifthTubeBit | preSixthTubeBit | sendLevelBit;
    // The mode switch affects only the fourth tube's input network.
    static constexpr std::uint32_t modeStages = preFourthTubeBit;
    static constexpr std::uint32_t gainStages = gainBit;
    static constexpr std::uint32_t toneStages = toneStackBit;
    static constexpr std::uint32_t masterStages = masterBit;

    static constexpr float dcBlockerCutoff = 4.9778f;

    // Includes postSecondTube, which filters only the parallel branch, so it too is visited even
    // though the main line never runs through it.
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

    // Only the six adjustable stages ramp; the fixed networks and the tubes have none.
    void startCoefficientRamps() noexcept
    {
        toneStack.startCoefficientRamp();
        gainStage.startCoefficientRamp();
        preFourthTube.startCoefficientRamp();
        postFifthTube.startCoefficientRamp();
        preSixthTube.startCoefficientRamp();
        masterStage.startCoefficientRamp();
    }

    // The lambda gets the index of the tube just run and a sub-span of x to filter in place. After
    // tube2 the signal is copied into y, the branch buffer. The branch gets only postSecondTube,
    // while the main line continues through the gain control and tubes 3 and 4. The two are then
    // mixed after postFourthTube, before tube5.
    inline void membersMono (double* x, int n) noexcept
    {
        spanMono (preFirstTube, x, n);
        // y is written and read at the same start offsets as x, so it must hold as many samples as
        // the span.
        double* const y = branchLeft;
        // The equaliser's switch is read once for the span, as a whole-span run would.
        const bool eqRuns = eqOn.get();
        tubeLineMono (tubes, x, n,
                      [&] (int tube, int start, int length)
                      {
                          double* const c = x + start;
                          switch (tube)
                          {
                              case 0:
                                  seriesSpanMono (c, length, toneStack, postToneStack, preSecondTube);
                                  break;
                              case 1:
                                  // The copy must come before the main line filters c in place;
                                  // otherwise the branch would receive gain-processed samples.
                                  for (int i = 0; i < length; ++i)
                                      y[start + i] = c[i];
                                  // The branch's samples wait in y until case 3 mixes them back
                                  // in.
                                  spanMono (postSecondTube, y + start, length);
                                  seriesSpanMono (c, length, gainStage, preThirdTube);
                                  break;
                              case 2:
                                  seriesSpanMono (c, length, postThirdTube, preFourthTube);
                                  break;
                              case 3:
                                  // Both branches are summed and scaled by branchMix. For example,
                                  // a branch value of 0.5 and a main value of 0.3 give (0.5 + 0.3)
                                  // × 0.856 = 0.6848. This relies on y holding case 1's samples
                                  // for the same start range.
                                  spanMono (postFourthTube, c, length);
                                  for (int i = 0; i < length; ++i)
                                      c[i] = (y[start + i] + c[i]) * branchMix;
                                  break;
                              // After tube5: the two networks that follow the channel.
                              case 4:
                                  seriesSpanMono (c, length, postFifthTube, preSixthTube);
                                  break;
                              // After the last tube (index 5): the master, then the DC blocker,
                              // the equaliser if eqRuns is true, and the channel-dependent send
                              // level.
                              default:
                                  spanMono (masterStage, c, length);
                                  endMono (dcBlocker, sendLevel, c, length, eqRuns);
                                  break;
                          }
                      });
    }

    // Routing matches membersMono with separate left and right buffers, each with its own branch
    // buffer; keep the two switch statements in step.
    inline void membersStereo (double* l, double* r, int n) noexcept
    {
        spanStereo (preFirstTube, l, r, n);
        double* const yl = branchLeft;
        double* const yr = branchRight;
        const bool eqRuns = eqOn.get();
        tubeLineStereo (tubes, l, r, n,
                        [&] (int tube, int start, int length)
                        {
                            double* const cl = l + start;
                            double* const cr = r + start;
                            switch (tube)
                            {
                                case 0:
                                    seriesSpanStereo (cl, cr, length, toneStack, postToneStack,
                                                      preSecondTube);
                                    break;
                                case 1:
                                    // As in mono, both channels are copied before the main line
                                    // overwrites cl and cr.
                                    for (int i = 0; i < length; ++i)
                                    {
                                        yl[start + i] = cl[i];
                                        yr[start + i] = cr[i];
                                    }
                                    spanStereo (postSecondTube, yl + start, yr + start, length);
                                    seriesSpanStereo (cl, cr, length, gainStage, preThirdTube);
                                    break;
                                case 2:
                                    seriesSpanStereo (cl, cr, length, postThirdTube, preFourthTube);
                                    break;
                                case 3:
                                    spanStereo (postFourthTube, cl, cr, length);
                                    // Each side mixes with its own branch buffer, using the same
                                    // branchMix weight.
                                    for (int i = 0; i < length; ++i)
                                    {
                                        cl[i] = (yl[start + i] + cl[i]) * branchMix;
                                        cr[i] = (yr[start + i] + cr[i]) * branchMix;
                                    }
                                    break;
                                case 4:
                                    seriesSpanStereo (cl, cr, length, postFifthTube, preSixthTube);
                                    break;
                                default:
                                    spanStereo (masterStage, cl, cr, length);
                                    endStereo (dcBlocker, sendLevel, cl, cr, length, eqRuns);
                                    break;
                            }
                        });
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

    // Pointers fixed at construction to the six tube members in chain order; the case indexes in
    // the lambdas depend on this order.
    Tube2TableReaderPCA* const tubes[numTubes] = { &tube1, &tube2, &tube3, &tube4, &tube5, &tube6 };
};
