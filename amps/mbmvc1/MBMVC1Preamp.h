// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amps/common/PreampChain.h"
#include "amps/common/tubes/Tube2TableReaderPCA.h"
#include "amps/mbmvc1/MBMVC1Stages.h"
#include "dsp/filters/OnePole.h"
#include "resources/TubeTables.h"

// Model A's preamp: four triode stages with the tone stack after the first tube, the gain
// control after the tone stack, the bold master before the fourth tube, then a DC blocker,
// the optional graphic EQ and the send level.
class MBMVC1Preamp final : public PreampChain<MBMVC1Preamp>
{
public:
    static constexpr int numTubes = 4;

    MBMVC1Preamp();

    // Inspection.
    const MBMVC1ToneStackStage& getToneStack() const noexcept { return toneStack; }
    const MBMVC1GainStage& getGainStage() const noexcept { return gainStage; }
    const MBMVC1PostSecondTubeStage& getPostSecondTube() const noexcept { return postSecondTube; }
    const MBMVC1MasterBoldStage& getMaster() const noexcept { return masterStage; }
    const MBMVC1PostFourthTubeStage& getPostFourthTube() const noexcept { return postFourthTube; }
    // The index is masked with 3, so any value maps onto one of the four tubes; for example, 5 & 3
    // = 1 returns tube2.
    const Tube2TableReaderPCA& getTube (int i) const noexcept { return *tubes[i & 3]; }

private:
    // The chain templates call the private members below (forEachMember, pushSettings,
    // updateStages, membersMono/Stereo, startCoefficientRamps).
    friend class OversampledChain<MBMVC1Preamp>;
    friend class PreampChain<MBMVC1Preamp>;

    // One bit per stage whose network depends on settings. pushSettings and updateStages test each
    // bit on its own, so several can be set at once.
    enum : std::uint32_t
    {
        toneStackBit = 1u << 0,
        gainBit = 1u << 1,
        postSecondTubeBit = 1u << 2,
        masterBit = 1u << 3,
        postFourthTubeBit = 1u << 4
    };

    // A channel change touches three networks (gain, after tube 2, after tube 4). The mode and
    // master knobs both reach only the master stage.
    static constexpr std::uint32_t channelStages = gainBit | postSecondTubeBit | postFourthTubeBit;
    static constexpr std::uint32_t modeStages = masterBit;
    static constexpr std::uint32_t gainStages = gainBit;
    static constexpr std::uint32_t toneStages = toneStackBit;
    static constexpr std::uint32_t masterStages = masterBit;

    // Between the second and third tubes the plate swing is divided down.
    static constexpr double tube3InputScale = 0.464;
    // Set on the DC blocker in the constructor.
    static constexpr float dcBlockerCutoff = 4.9778f;

    // Visits every processing member in signal order, the tubes and the eq included, so f must
    // accept each member type.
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

    // Only the five stages rebuilt from settings ramp their coefficients; the fixed networks and
    // the tubes are left out.
    void startCoefficientRamps() noexcept
    {
        toneStack.startCoefficientRamp();
        gainStage.startCoefficientRamp();
        postSecondTube.startCoefficientRamp();
        postFourthTube.startCoefficientRamp();
        masterStage.startCoefficientRamp();
    }

    // Runs the input network over all n samples, then hands x to tubeLineMono with the four tubes.
    // The lambda receives a tube index and a sub-span (start, length) of x and runs, in place, the
    // stages that follow that tube.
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
                              // After tube 1, the tone stack, gain control and fixed
                              // pre-second-tube network run in series on the sub-span.
                              case 0:
                                  seriesSpanMono (c, length, toneStack, gainStage, preSecondTube);
                                  break;
                              // After tube 2 comes the channel's coupling network, then the fixed
                              // division. For example, a plate swing of 2.0 enters tube 3 as
                              // 0.928.
                              case 1:
                                  spanMono (postSecondTube, c, length);
                                  for (int i = 0; i < length; ++i)
                                      c[i] *= tube3InputScale;
                                  break;
                              // After tube 3 come the master with its bold switch and the fixed
                              // network before tube 4.
                              case 2:
                                  seriesSpanMono (c, length, masterStage, preFourthTube);
                                  break;
                              // Index 3, or any higher index, lands here: the coupling network
                              // after tube 4, then the end section with the DC blocker, the EQ
                              // when eqRuns is true, and the send level.
                              default:
                                  spanMono (postFourthTube, c, length);
                                  endMono (dcBlocker, sendLevel, c, length, eqRuns);
                                  break;
                          }
                      });
    }

    // The stereo form of membersMono: each stage runs on both channels of the same sub-span, and
    // the 0.464 scale is applied to each channel.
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
                                    seriesSpanStereo (cl, cr, length, toneStack, gainStage, preSecondTube);
                                    break;
                                case 1:
                                    spanStereo (postSecondTube, cl, cr, length);
                                    for (int i = 0; i < length; ++i)
                                    {
                                        cl[i] *= tube3InputScale;
                                        cr[i] *= tube3InputScale;
                                    }
                                    break;
                                case 2:
                                    seriesSpanStereo (cl, cr, length, masterStage, preFourthTube);
                                    break;
                                default:
                                    spanStereo (postFourthTube, cl, cr, length);
                                    endStereo (dcBlocker, sendLevel, cl, cr, length, eqRuns);
                                    break;
                            }
                        });
    }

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
    // A plain one-pole filter used as the DC blocker, with its cutoff fixed in the constructor.
    OnePole dcBlocker;
    MBMVC1SendLevelStage sendLevel;

    // Pointers to this object's own tube members, in chain order, used by the tube-line runs and
    // getTube. Index 0 is tube1.
    Tube2TableReaderPCA* const tubes[numTubes] = { &tube1, &tube2, &tube3, &tube4 };
};
