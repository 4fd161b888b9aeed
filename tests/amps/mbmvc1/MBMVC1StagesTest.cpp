// SPDX-License-Identifier: GPL-3.0-or-later
#include "amps/mbmvc1/MBMVC1Stages.h"
#include "resources/TubeTableLayout.h"
#include "support/StageChecks.h"

#include <gtest/gtest.h>

using namespace stagecheck;

namespace
{
// Coefficients worked out by hand from the circuit values.
// Networks that the stage code gives as fixed numbers are not restated here; the installs
// test below checks every stage against its network.
std::vector<GoldenCase> goldenCases()
{
    using namespace mbmvc1;
    // Each entry gives a label, the network's order, a call that writes order + 1 denominator
    // coefficients into d and as many numerator coefficients into n, then the expected d and n in
    // that same order. The channel 3 entries fix which channel each stage reuses: post fourth tube
    // ch3 reproduces ch0, while post second tube ch3 follows ch2. The three presence cases share
    // one numerator, so that knob moves only the denominator. With the knob doubled from 0.25 to
    // 0.5, master bold's n[1] grows four times, from 5.5225 to 22.09.
    return {
        { "tone stack 0.5 0.5 0.5",
          3,
          [] (double* d, double* n) { toneStack (0.5f, 0.5f, 0.5f, d, n); },
          { 1.0, 0.0161628750209, 6.98957196634e-06, 3.72328130625e-10 },
          { 0.0, 0.00140662502096, 2.87696880165e-07, 4.18593762475e-11 } },
        { "tone stack 1 0.25 0.75",
          3,
          [] (double* d, double* n) { toneStack (1.0f, 0.25f, 0.75f, d, n); },
          { 1.0, 0.0398618125005, 0.000121197700004, 7.36945312538e-09 },
          { 0.0, 0.0251196250017, 3.07754377086e-06, 2.4124220067e-09 } },
        { "tone stack 0.2 1 0",
          3,
          [] (double* d, double* n) { toneStack (0.2f, 1.0f, 0.0f, d, n); },
          { 1.0, 0.016391441748, 1.86983335395e-06, 5.22577859054e-11 },
          { 0.0, 0.00162894174803, 2.17640744756e-07, 6.41762283049e-12 } },
        // All knobs at 0: no path from input to output.
        { "tone stack 0 0 0",
          3,
          [] (double* d, double* n) { toneStack (0.0f, 0.0f, 0.0f, d, n); },
          { 1.0, 0.0147625, 9.1875e-07, 0.0 },
          { 0.0, 0.0, 0.0, 0.0 } },
        { "gain ch0 0.5",
          2,
          [] (double* d, double* n) { gain (0, 0.5f, d, n); },
          { 635001951789.0, 9368368.29641, 1.62337016415 },
          { 95000476415.6, 9120057.10198, 0.0 } },
        { "gain ch2 0.5",
          2,
          [] (double* d, double* n) { gain (2, 0.5f, d, n); },
          { 1000002.0, 65.4803341332, 0.000341762139822 },
          { 200001.00298, 19.2001202147, 0.0 } },
        // Gain 0: Ra = 1, Rb = 1000001; gain 1: Ra = 1000001, Rb = 1.
        { "gain ch1 0",
          2,
          [] (double* d, double* n) { gain (1, 0.0f, d, n); },
          { 475001950001.0, 84608.192658, 1.0146010146e-05 },
          { 475000.0, 57.000057, 0.0 } },
        { "gain ch2 1",
          2,
          [] (double* d, double* n) { gain (2, 1.0f, d, n); },
          { 1000002.0, 17.8003336003, 2.136002136e-09 },
          { 1000001.0, 0.00012000012, 0.0 } },
        // Channel 3 is handled like channels 0 and 1 by the gain stage.
        { "gain ch3 0.5",
          2,
          [] (double* d, double* n) { gain (3, 0.5f, d, n); },
          { 635001951789.0, 9368368.29641, 1.62337016415 },
          { 95000476415.6, 9120057.10198, 0.0 } },
        { "post second tube ch0",
          2,
          [] (double* d, double* n) { postSecondTube (0, d, n); },
          { 3875000.0, 17782.065, 0.154715385 },
          { 0.0, 2232.5, 0.147345 } },
        { "post second tube ch1",
          2,
          [] (double* d, double* n) { postSecondTube (1, d, n); },
          { 2579654.0, 11671.7217802, 0.0607253000376 },
          { 0.0, 1314.3738, 0.0578324472 } },
        { "post second tube ch2",
          2,
          [] (double* d, double* n) { postSecondTube (2, d, n); },
          { 990232.0, 4349.434512, 0.632138816 },
          { 0.0, 1951.5904, 0.46350272 } },
        // ... and as channel 2 by the post-second-tube stage.
        { "post second tube ch3",
          2,
          [] (double* d, double* n) { postSecondTube (3, d, n); },
          { 990232.0, 4349.434512, 0.632138816 },
          { 0.0, 1951.5904, 0.46350272 } },
        { "master bold 0.5",
          1,
          [] (double* d, double* n) { masterBold (1, 0.5f, d, n); },
          { 57000.000149, 348.928001184 },
          { 0.0, 22.0900003292 } },
        { "master bold 0.25",
          1,
          [] (double* d, double* n) { masterBold (1, 0.25f, d, n); },
          { 49500.0000373, 289.355500296 },
          { 0.0, 5.52250008229 } },
        { "master normal 0.75",
          1,
          [] (double* d, double* n) { masterBold (0, 0.75f, d, n); },
          { 79500.0017881, 807.883020506 },
          { 0.0, 50.254752765 } },
        // Level factor 0.4 at the top of the knob.
        { "master normal 1",
          1,
          [] (double* d, double* n) { masterBold (0, 1.0f, d, n); },
          { 147000.0, 1581.973 },
          { 0.0, 88.36 } },
        { "post fourth tube ch0",
          2,
          [] (double* d, double* n) { postFourthTube (0, d, n); },
          { 1.0, 0.00142145, 2.1197e-09 },
          { 0.0, 0.0003854, 0.0 } },
        { "post fourth tube ch2",
          2,
          [] (double* d, double* n) { postFourthTube (2, d, n); },
          { 1.0, 0.00113795, 5.687e-10 },
          { 0.0, 0.0001034, 0.0 } },
        { "post fourth tube ch3",
          2,
          [] (double* d, double* n) { postFourthTube (3, d, n); },
          { 1.0, 0.00142145, 2.1197e-09 },
          { 0.0, 0.0003854, 0.0 } },
        { "presence 0",
          4,
          [] (double* d, double* n) { presence (0.0f, d, n); },
          { 26800.0, 193.27307, 0.0341236630025, 1.00949030738e-06, 1.027908189e-12 },
          { 0.0, 10.56, 0.003486054, 1.490356395e-07, 2.3646546e-13 } },
        { "presence 0.5",
          4,
          [] (double* d, double* n) { presence (0.5f, d, n); },
          { 26800.0, 260.273070998, 0.0621063384195, 3.60687435233e-06, 5.23771000173e-12 },
          { 0.0, 10.56, 0.003486054, 1.490356395e-07, 2.3646546e-13 } },
        { "presence 1",
          4,
          [] (double* d, double* n) { presence (1.0f, d, n); },
          { 26800.0, 863.27307, 0.313950413003, 2.69833303699e-05, 4.3125925689e-11 },
          { 0.0, 10.56, 0.003486054, 1.490356395e-07, 2.3646546e-13 } },
    };
}

} // namespace

// Checks the hand-worked table above in one call, so a new case needs only a new entry in
// goldenCases and no new test.
TEST (MBMVC1Stages, NetworksMatchTheCircuitValues)
{
    expectGolden (goldenCases());
}

// Pairs each stage class with the function that computes its network. The first lambda puts the
// stage into a setting, the second computes that same setting directly, and the string labels the
// pair. Both lambdas must name the same setting: changing a value in only one of them breaks the
// comparison even though each side is correct.
TEST (MBMVC1Stages, EachStageInstallsItsNetwork)
{
    using namespace mbmvc1;
    // Fixed-network stages have no setters, so they take nothing as their setup and are compared
    // with their network function as it stands.
    expectInstalls<MBMVC1PreFirstTubeStage> (nothing, preFirstTube, "pre first tube");
    expectInstalls<MBMVC1PreSecondTubeStage> (nothing, preSecondTube, "pre second tube");
    expectInstalls<MBMVC1PreFourthTubeStage> (nothing, preFourthTube, "pre fourth tube");
    expectInstalls<MBMVC1SendLevelStage> (nothing, sendLevel, "send level");
    expectInstalls<MBMVC1OutputStage> (nothing, output, "output");
    expectInstalls<MBMVC1PrePhaseInverterTubeStage> (nothing, prePhaseInverter, "pre phase inverter");
    expectInstalls<MBMVC1PostPresenceStage> (nothing, postPresence, "post presence");
    // setLow, setMid and setHigh map, in that order, to toneStack's first three arguments. 0.3,
    // 0.8 and 0.6 are points the golden table does not list.
    expectInstalls<MBMVC1ToneStackStage> (
        [] (auto& s)
        {
            s.setLow (0.3f);
            s.setMid (0.8f);
            s.setHigh (0.6f);
        },
        [] (double* d, double* n) { toneStack (0.3f, 0.8f, 0.6f, d, n); }, "tone");
    // The network depends on both channel and gain. In the golden table, gain ch0 and ch2 at 0.5
    // start their denominators at 635001951789 and 1000002.
    expectInstalls<MBMVC1GainStage> (
        [] (auto& s)
        {
            s.setChannel (2);
            s.setGain (0.7f);
        },
        [] (double* d, double* n) { gain (2, 0.7f, d, n); }, "gain");
    // This stage has no knob: only the channel selects its network.
    expectInstalls<MBMVC1PostSecondTubeStage> ([] (auto& s) { s.setChannel (1); },
                                               [] (double* d, double* n) { postSecondTube (1, d, n); },
                                               "post second");
    expectInstalls<MBMVC1MasterBoldStage> (
        [] (auto& s)
        {
            // setMode's value becomes masterBold's first argument, which the golden table labels
            // bold for 1 and normal for 0.
            s.setMode (1);
            s.setMaster (0.8f);
        },
        [] (double* d, double* n) { masterBold (1, 0.8f, d, n); }, "master");
    expectInstalls<MBMVC1PostFourthTubeStage> ([] (auto& s) { s.setChannel (2); },
                                               [] (double* d, double* n) { postFourthTube (2, d, n); },
                                               "post fourth");
    // 0.3 lies between the golden table's presence points 0 and 0.5.
    expectInstalls<MBMVC1PresenceStage> ([] (auto& s) { s.setPresence (0.3f); },
                                         [] (double* d, double* n) { presence (0.3f, d, n); }, "presence");
}

// A stage that has not yet been given its network must output exactly zero, whether its network is
// set by knobs or is fixed.
TEST (MBMVC1Stages, UntilTheirFirstUpdateStagesAreSilent)
{
    MBMVC1GainStage gain;
    MBMVC1PreSecondTubeStage fixed;
    // Starting from 1.0 makes any nonzero coefficient left in a new stage show up in the output.
    double a = 1.0, b = 1.0;
    // processMono works in place on the single sample behind the pointer, so a and b hold the
    // outputs afterwards.
    gain.processMono (&a);
    fixed.processMono (&b);
    EXPECT_EQ (a, 0.0);
    EXPECT_EQ (b, 0.0);
}

// Every response over a grid of knob and switch settings, at every listed rate, is stable;
// so is every coefficient set a ramp passes through between two settings of the grid's
// corners and middle (the ramps move the coefficients linearly).
TEST (MBMVC1Stages, PolesStayInsideTheUnitCircleOverTheKnobGridAtEveryRate)
{
    using filteranalysis::isStable;
    // The vector leaves the leading 1 implied. Here the roots multiply to 1.01, a complex pair of
    // radius sqrt(1.01) ≈ 1.005 just outside the circle, so isStable is shown to reject a case
    // barely past the edge.
    ASSERT_FALSE (isStable ({ -2.0, 1.01 })); // the criterion itself: poles of radius 1.005
    // Because 1.9² = 3.61 is below 4 × 0.95 = 3.8, the poles form a complex pair of radius
    // sqrt(0.95) ≈ 0.975, so the criterion is shown to accept as well as reject.
    ASSERT_TRUE (isStable ({ -1.9, 0.95 }));

    // feedbackAt takes the sample rate, so the whole sweep is repeated for each rate listed in
    // tableRates.
    for (double rate : tubetables::tableRates)
    {
        // The cast only shortens the failure label: a rate of 48000.0 would print as 48000 instead
        // of std::to_string's 48000.000000.
        const std::string at = " at " + std::to_string ((int) rate);
        // ASSERT_TRUE inside the lambda returns from the lambda only. An unstable setting is
        // reported with its name and rate, and the loops go on to the next setting.
        auto stable = [&] (const std::vector<double>& a, const std::string& what)
        { ASSERT_TRUE (isStable (a)) << what << at; };

        // feedbackAt gives the feedback coefficients the stage holds at this rate after the setup
        // lambda runs; fixed stages take an empty lambda.
        stable (feedbackAt<MBMVC1PreFirstTubeStage> (rate, [] (auto&) {}), "pre first tube");
        stable (feedbackAt<MBMVC1PreSecondTubeStage> (rate, [] (auto&) {}), "pre second tube");
        stable (feedbackAt<MBMVC1PreFourthTubeStage> (rate, [] (auto&) {}), "pre fourth tube");
        stable (feedbackAt<MBMVC1SendLevelStage> (rate, [] (auto&) {}), "send level");
        stable (feedbackAt<MBMVC1OutputStage> (rate, [] (auto&) {}), "output");
        stable (feedbackAt<MBMVC1PrePhaseInverterTubeStage> (rate, [] (auto&) {}), "pre phase inverter");
        stable (feedbackAt<MBMVC1PostPresenceStage> (rate, [] (auto&) {}), "post presence");

        // Channels 0 to 2 cover the distinct networks. In the golden table, channel 3 reproduces
        // channel 0 or channel 2 for each of these stages.
        for (int channel = 0; channel < 3; ++channel)
        {
            stable (feedbackAt<MBMVC1PostSecondTubeStage> (rate, [=] (auto& s) { s.setChannel (channel); }),
                    "post second tube");
            stable (feedbackAt<MBMVC1PostFourthTubeStage> (rate, [=] (auto& s) { s.setChannel (channel); }),
                    "post fourth tube");
            // Gain is swept for each channel, because each channel gives a different set of
            // coefficients at the same knob position.
            for (float g : knobGrid)
                stable (feedbackAt<MBMVC1GainStage> (rate,
                                                     [=] (auto& s)
                                                     {
                                                         s.setChannel (channel);
                                                         s.setGain (g);
                                                     }),
                        "gain");
        }
        // Presence and master share one grid loop, and master goes through both modes at each knob
        // position.
        for (float m : knobGrid)
        {
            stable (feedbackAt<MBMVC1PresenceStage> (rate, [=] (auto& s) { s.setPresence (m); }), "presence");
            for (int mode = 0; mode < 2; ++mode)
                stable (feedbackAt<MBMVC1MasterBoldStage> (rate,
                                                           [=] (auto& s)
                                                           {
                                                               s.setMode (mode);
                                                               s.setMaster (m);
                                                           }),
                        "master");
        }
        // The tone stack is checked at every combination of its three knobs, which is the grid's
        // size cubed settings per rate.
        for (float low : knobGrid)
            for (float mid : knobGrid)
                for (float high : knobGrid)
                    stable (feedbackAt<MBMVC1ToneStackStage> (rate,
                                                              [=] (auto& s)
                                                              {
                                                                  s.setLow (low);
                                                                  s.setMid (mid);
                                                                  s.setHigh (high);
                                                              }),
                            "tone stack");

        // Ramps between settings: the tone stack over its corners and middle, the gain
        // across channels and its travel.
        std::vector<std::vector<double>> tones, gains;
        // Corners and middle of each knob give 3 × 3 × 3 = 27 tone settings per rate for the ramp
        // check.
        for (float low : { 0.0f, 0.5f, 1.0f })
            for (float mid : { 0.0f, 0.5f, 1.0f })
                for (float high : { 0.0f, 0.5f, 1.0f })
                    tones.push_back (feedbackAt<MBMVC1ToneStackStage> (rate,
                                                                       [=] (auto& s)
                                                                       {
                                                                           s.setLow (low);
                                                                           s.setMid (mid);
                                                                           s.setHigh (high);
                                                                       }));
        // Nine gain sets, three per channel, are kept in one list so the ramp check also covers
        // changes of channel.
        for (int channel = 0; channel < 3; ++channel)
            for (float g : { 0.0f, 0.5f, 1.0f })
                gains.push_back (feedbackAt<MBMVC1GainStage> (rate,
                                                              [=] (auto& s)
                                                              {
                                                                  s.setChannel (channel);
                                                                  s.setGain (g);
                                                              }));
        // Each call covers the coefficient sets lying between the collected settings, which the
        // per-setting checks above never reach.
        expectRampsStable (tones, "tone stack ramp" + at);
        expectRampsStable (gains, "gain ramp" + at);
    }
}
