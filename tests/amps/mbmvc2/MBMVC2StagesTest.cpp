// SPDX-License-Identifier: GPL-3.0-or-later
#include "amps/mbmvc2/MBMVC2Stages.h"
#include "resources/TubeTableLayout.h"
#include "support/StageChecks.h"

#include <gtest/gtest.h>

using namespace stagecheck;

namespace
{
// Coefficients worked out from the circuit values and the knob tapers (knob positions where
// the tapers are exact in single precision).
std::vector<GoldenCase> goldenCases()
{
    // The layout matches the first amp's table, with labels prefixed B. Several entries fix
    // channel fallbacks: pre first tube ch5 equals ch2, pre second tube ch3 equals ch2, and master
    // ch4 uses ch0's denominator. A trailing zero marks a network of lower order in a larger slot:
    // gain ch1 and ch2 are first order, and tone stack ch1 and ch2 are third order. Post third
    // tube repeats the first amp's post second tube ch1 digit for digit, and the presence
    // numerators repeat the first amp's presence numerators.
    return {
        { "B pre first tube ch0 mode 1",
          1,
          [] (double* d, double* n) { mbmvc2::preFirstTube (0, 1, d, n); },
          { 17100, 234.3 },
          { 10000, 234.3 } },
        { "B pre first tube ch0 mode 0",
          1,
          [] (double* d, double* n) { mbmvc2::preFirstTube (0, 0, d, n); },
          { 17100, 7.1 },
          { 10000, 7.1 } },
        { "B pre first tube ch1 mode 1",
          1,
          [] (double* d, double* n) { mbmvc2::preFirstTube (1, 1, d, n); },
          { 26400, 467.4 },
          { 7870, 367.8438 } },
        { "B pre first tube ch1 mode 0",
          1,
          [] (double* d, double* n) { mbmvc2::preFirstTube (1, 0, d, n); },
          { 26400, 14.104 },
          { 7870, 11.099848 } },
        { "B pre first tube ch2 mode 1",
          1,
          [] (double* d, double* n) { mbmvc2::preFirstTube (2, 1, d, n); },
          { 19400, 235 },
          { 9020, 211.97 } },
        { "B pre first tube ch2 mode 0",
          1,
          [] (double* d, double* n) { mbmvc2::preFirstTube (2, 0, d, n); },
          { 19400, 7.05 },
          { 9020, 6.3591 } },
        { "B pre first tube ch5 mode 1",
          1,
          [] (double* d, double* n) { mbmvc2::preFirstTube (5, 1, d, n); },
          { 19400, 235 },
          { 9020, 211.97 } },
        { "B pre second tube ch0",
          1,
          [] (double* d, double* n) { mbmvc2::preSecondTube (0, d, n); },
          { 19500, 3.325 },
          { 9050, 3.009125 } },
        { "B pre second tube ch1",
          1,
          [] (double* d, double* n) { mbmvc2::preSecondTube (1, d, n); },
          { 13200, 6.56 },
          { 6140, 4.02784 } },
        { "B pre second tube ch2",
          1,
          [] (double* d, double* n) { mbmvc2::preSecondTube (2, d, n); },
          { 19500, 228 },
          { 9050, 206.34 } },
        { "B pre second tube ch3",
          1,
          [] (double* d, double* n) { mbmvc2::preSecondTube (3, d, n); },
          { 19500, 228 },
          { 9050, 206.34 } },
        { "B pre third tube ch0",
          1,
          [] (double* d, double* n) { mbmvc2::preThirdTube (0, d, n); },
          { 19500, 7.125 },
          { 9050, 6.448125 } },
        { "B pre third tube ch1",
          1,
          [] (double* d, double* n) { mbmvc2::preThirdTube (1, d, n); },
          { 19500, 237.5 },
          { 9050, 214.9375 } },
        { "B pre third tube ch2",
          1,
          [] (double* d, double* n) { mbmvc2::preThirdTube (2, d, n); },
          { 19500, 237.5 },
          { 9050, 214.9375 } },
        { "B pre fourth tube mode 1",
          1,
          [] (double* d, double* n) { mbmvc2::preFourthTube (1, d, n); },
          { 19400, 1739 },
          { 9020, 1568.578 } },
        { "B pre fourth tube mode 0",
          1,
          [] (double* d, double* n) { mbmvc2::preFourthTube (0, d, n); },
          { 19400, 32.9 },
          { 9020, 29.6758 } },
        { "B post tone stack ch0",
          2,
          [] (double* d, double* n) { mbmvc2::postToneStack (0, d, n); },
          { 953000, 25.35747, 0.000133838892 },
          { 800000, 7.2897, 0 } },
        { "B post tone stack ch1",
          2,
          [] (double* d, double* n) { mbmvc2::postToneStack (1, d, n); },
          { 953000, 25.35747, 0.000133838892 },
          { 470000, 0, 0 } },
        { "B post tone stack ch2",
          2,
          [] (double* d, double* n) { mbmvc2::postToneStack (2, d, n); },
          { 920000, 21.4605, 0.00010497168 },
          { 800000, 7.2897, 0 } },
        { "B gain ch0 0.5",
          2,
          [] (double* d, double* n) { mbmvc2::gain (0, 0.50f, d, n); },
          { 700400003010, 1971300007.89, 170500.000656 },
          { 0, 110000001.639, 12100.0001803 } },
        { "B gain ch0 1",
          2,
          [] (double* d, double* n) { mbmvc2::gain (0, 1.00f, d, n); },
          { 1.7084e+12, 2600400000, 121000 },
          { 0, 1100000000, 121000 } },
        { "B gain ch1 0.5",
          2,
          [] (double* d, double* n) { mbmvc2::gain (1, 0.50f, d, n); },
          { 700400003010, 1902000007.6, 0 },
          { 0, 110000001.639, 0 } },
        { "B gain ch2 0.75",
          2,
          [] (double* d, double* n) { mbmvc2::gain (2, 0.75f, d, n); },
          { 1.10427502807e+12, 2796375050.96, 0 },
          { 0, 357500019.67, 0 } },
        { "B gain ch2 0",
          2,
          [] (double* d, double* n) { mbmvc2::gain (2, 0.00f, d, n); },
          { 488400000000, 1342000000, 0 },
          { 0, 0, 0 } },
        { "B master ch0 0.25",
          2,
          [] (double* d, double* n) { mbmvc2::master (0, 0.25f, d, n); },
          { 1, 0.05867, 2.92622e-05 },
          { 0, 0.00117500001751, 3.87750005778e-07 } },
        { "B master ch0 1",
          2,
          [] (double* d, double* n) { mbmvc2::master (0, 1.00f, d, n); },
          { 1, 0.05867, 2.92622e-05 },
          { 0, 0.0188, 6.204e-06 } },
        { "B master ch1 0.5",
          2,
          [] (double* d, double* n) { mbmvc2::master (1, 0.50f, d, n); },
          { 1, 0.05734, 0 },
          { 0, 0.00470000007004, 0 } },
        { "B master ch2 0.75",
          2,
          [] (double* d, double* n) { mbmvc2::master (2, 0.75f, d, n); },
          { 1, 0.058443125, 1.62531875e-05 },
          { 0, 0.0106925005883, 1.10266412317e-06 } },
        { "B master ch4 0.5",
          2,
          [] (double* d, double* n) { mbmvc2::master (4, 0.50f, d, n); },
          { 1, 0.05867, 2.92622e-05 },
          { 0, 0.00470000007004, 1.55100002311e-06 } },
        { "B master ch2 0",
          2,
          [] (double* d, double* n) { mbmvc2::master (2, 0.00f, d, n); },
          { 1, 0.058443125, 1.62531875e-05 },
          { 0, 0, 0 } },
        { "B tone stack ch0 0.5 0.5 0.5",
          4,
          [] (double* d, double* n) { mbmvc2::toneStack (0, 0.50f, 0.50f, 0.50f, d, n); },
          { 1, 0.0562391250103, 5.20074030593e-05, 1.07148827187e-08, 2.74303439805e-13 },
          { 0, 0.00142662501059, 1.0376840723e-06, 2.95827184232e-10, 3.08388487153e-14 } },
        { "B tone stack ch0 1 0.25 0.75",
          4,
          [] (double* d, double* n) { mbmvc2::toneStack (0, 1.00f, 0.25f, 0.75f, d, n); },
          { 1, 0.0675086875004, 0.000364162929221, 9.93611873722e-08, 2.61591635228e-12 },
          { 0, 0.0127383750037, 7.9565894097e-06, 4.77677195096e-09, 8.56331408663e-13 } },
        { "B tone stack ch0 0 0 0",
          4,
          [] (double* d, double* n) { mbmvc2::toneStack (0, 0.00f, 0.00f, 0.00f, d, n); },
          { 1, 0.0555475, 3.5471984375e-05, 6.01486171875e-09, 1.47554296875e-13 },
          { 0, 0.00071625, 4.08046875e-07, 5.651015625e-11, 0 } },
        { "B tone stack ch3 0.5 1 0.25",
          4,
          [] (double* d, double* n) { mbmvc2::toneStack (3, 0.50f, 1.00f, 0.25f, d, n); },
          { 1, 0.0570918750089, 5.29874580615e-05, 1.10430613216e-08, 3.08388482558e-13 },
          { 0, 0.00226531250896, 1.88221172867e-06, 5.07185081673e-10, 4.46351752078e-14 } },
        { "B tone stack ch1 0.5 0.5 0.5",
          4,
          [] (double* d, double* n) { mbmvc2::toneStack (1, 0.50f, 0.50f, 0.50f, d, n); },
          { 1, 0.016294625021, 9.10121572043e-06, 1.11698439187e-09, 0 },
          { 0, 0.00142587502125, 7.45590636992e-07, 1.25578128743e-10, 0 } },
        { "B tone stack ch1 1 0.75 0",
          4,
          [] (double* d, double* n) { mbmvc2::toneStack (1, 1.00f, 0.75f, 0.00f, d, n); },
          { 1, 0.0405551875264, 0.000131672800219, 2.30336719302e-08, 0 },
          { 0, 0.0256676875264, 1.14165502186e-05, 1.00242193015e-09, 0 } },
        { "B tone stack ch2 0.5 0.5 0.5",
          4,
          [] (double* d, double* n) { mbmvc2::toneStack (2, 0.50f, 0.50f, 0.50f, d, n); },
          { 1, 0.0382166250209, 1.73976670988e-05, 9.80610952225e-10, 0 },
          { 0, 0.00141037502096, 6.42979383405e-07, 1.54439066282e-10, 0 } },
        { "B tone stack ch2 0 0.25 1",
          4,
          [] (double* d, double* n) { mbmvc2::toneStack (2, 0.00f, 0.25f, 1.00f, d, n); },
          { 1, 0.0368530625005, 2.43941906257e-06, 0, 0 },
          { 0, 0.000103062500549, 2.43941906257e-06, 0, 0 } },
        { "B presence 0",
          4,
          [] (double* d, double* n) { mbmvc2::presence (0.00f, d, n); },
          { 26800, 200.50907, 0.0371457919025, 1.29000778005e-06, 1.482566778e-12 },
          { 0, 10.56, 0.003486054, 1.490356395e-07, 2.3646546e-13 } },
        { "B presence 0.5",
          4,
          [] (double* d, double* n) { mbmvc2::presence (0.50f, d, n); },
          { 26800, 267.509070998, 0.0651284673195, 3.887391825e-06, 5.69236859073e-12 },
          { 0, 10.56, 0.003486054, 1.490356395e-07, 2.3646546e-13 } },
        { "B presence 1",
          4,
          [] (double* d, double* n) { mbmvc2::presence (1.00f, d, n); },
          { 26800, 870.50907, 0.316972541903, 2.72638478426e-05, 4.3580584278e-11 },
          { 0, 10.56, 0.003486054, 1.490356395e-07, 2.3646546e-13 } },
        { "B post third tube",
          2,
          [] (double* d, double* n) { mbmvc2::postThirdTube (d, n); },
          { 2579654, 11671.7217802, 0.0607253000376 },
          { 0, 1314.3738, 0.0578324472 } },
    };
}

} // namespace

// Checks the table above in one call; the mode shelf and the knob ends get their own ratio checks
// in CathodeShelfAndSilentKnobEnds.
TEST (MBMVC2Stages, NetworksMatchTheCircuitValues)
{
    expectGolden (goldenCases());
}

// This uses the same pairing as the first amp's test: each stage against the function that
// computes its network for the same setting.
TEST (MBMVC2Stages, EachStageInstallsItsNetwork)
{
    using namespace mbmvc2;
    expectInstalls<MBMVC2PostThirdTubeStage> (nothing, postThirdTube, "post third tube");
    // These four stages are compared with the first amp's mbmvc1 functions, so they must keep
    // installing exactly those networks.
    expectInstalls<MBMVC2SendLevelStage> (nothing, mbmvc1::sendLevel, "send level");
    expectInstalls<MBMVC2OutputStage> (nothing, mbmvc1::output, "output");
    expectInstalls<MBMVC2PrePhaseInverterTubeStage> (nothing, mbmvc1::prePhaseInverter, "pre phase inverter");
    expectInstalls<MBMVC2PostPresenceStage> (nothing, mbmvc1::postPresence, "post presence");
    // Channel and mode are both set, and they match preFirstTube's two leading arguments in the
    // same order.
    expectInstalls<MBMVC2PreFirstTubeThickStage> (
        [] (auto& s)
        {
            s.setChannel (1);
            s.setMode (1);
        },
        [] (double* d, double* n) { preFirstTube (1, 1, d, n); }, "pre first tube");
    // In the golden table, channel 0 is the gain channel whose numerator and denominator both
    // reach second order.
    expectInstalls<MBMVC2GainStage> (
        [] (auto& s)
        {
            s.setChannel (0);
            s.setGain (0.7f);
        },
        [] (double* d, double* n) { gain (0, 0.7f, d, n); }, "gain");
    expectInstalls<MBMVC2PreSecondTubeStage> ([] (auto& s) { s.setChannel (1); },
                                              [] (double* d, double* n) { preSecondTube (1, d, n); },
                                              "pre second");
    expectInstalls<MBMVC2PreThirdTubeStage> ([] (auto& s) { s.setChannel (2); },
                                             [] (double* d, double* n) { preThirdTube (2, d, n); },
                                             "pre third");
    // Only the mode is set, because preFourthTube takes no channel.
    expectInstalls<MBMVC2PreFourthTubeThickStage> ([] (auto& s) { s.setMode (1); },
                                                   [] (double* d, double* n) { preFourthTube (1, d, n); },
                                                   "pre fourth");
    expectInstalls<MBMVC2PostToneStackStage> ([] (auto& s) { s.setChannel (2); },
                                              [] (double* d, double* n) { postToneStack (2, d, n); },
                                              "post tone");
    // The channel must be set along with the level, since in the golden table channel 2's
    // denominator differs from channel 0's.
    expectInstalls<MBMVC2MasterStage> (
        [] (auto& s)
        {
            s.setChannel (2);
            s.setMaster (0.8f);
        },
        [] (double* d, double* n) { master (2, 0.8f, d, n); }, "master");
    // 0.3 lies between the golden table's presence points 0 and 0.5.
    expectInstalls<MBMVC2PresenceStage> ([] (auto& s) { s.setPresence (0.3f); },
                                         [] (double* d, double* n) { presence (0.3f, d, n); }, "presence");
    // Each channel 0 to 2 is compared separately, since the golden table gives them differently
    // shaped networks: channels 1 and 2 leave the top denominator coefficient at 0.
    for (int channel = 0; channel < 3; ++channel)
        expectInstalls<MBMVC2ToneStackStage> (
            [=] (auto& s)
            {
                s.setChannel (channel);
                s.setLow (0.3f);
                s.setMid (0.8f);
                s.setHigh (0.6f);
            },
            [=] (double* d, double* n) { toneStack (channel, 0.3f, 0.8f, 0.6f, d, n); },
            "tone stack ch" + std::to_string (channel));
}

// Checks ratios that the circuit fixes rather than single coefficients: the first tube's shelf
// with the mode switch on and off, and zero numerators at the bottom of gain and master.
TEST (MBMVC2Stages, CathodeShelfAndSilentKnobEnds)
{
    // Five slots hold the largest network the calls below write: preFirstTube fills two of each
    // array, and gain and master fill three.
    double den[5], num[5];
    // Mode on lowers the first tube's shelf 33 times (3.3 uF against 100 nF).
    mbmvc2::preFirstTube (0, 1, den, num);
    // With mode on, the corner den[0]/den[1] is 17100 / 234.3 ≈ 73.
    const double cornerOn = den[0] / den[1];
    // The low-end gain is 10000 / 17100 ≈ 0.585. The golden table shows the same ratio with mode
    // off, so the switch leaves this end alone.
    EXPECT_NEAR (num[0] / den[0], 10000.0 / 17100.0, 1e-15);
    mbmvc2::preFirstTube (0, 0, den, num);
    // With mode off the corner is 17100 / 7.1 ≈ 2408, and 2408 / 73 is 234.3 / 7.1 = 33.
    EXPECT_NEAR ((den[0] / den[1]) / cornerOn, 33.0, 1e-9);
    // The top-end gain is 7.1 / 7.1 = 1, so the switch moves only where the shelf sits.
    EXPECT_NEAR (num[1] / den[1], 1.0, 1e-15);

    // Gain and master at 0 leave no numerator: silence at the bottom of either knob.
    for (int channel = 0; channel < 3; ++channel)
    {
        // Each numerator coefficient is compared exactly with 0.0: any residue would leave some
        // output at the bottom of the knob.
        mbmvc2::gain (channel, 0.0f, den, num);
        EXPECT_TRUE (num[0] == 0.0 && num[1] == 0.0 && num[2] == 0.0);
        // In the golden table, master ch2 at 0 keeps a nonzero denominator, so the network is
        // silent without dividing by zero.
        mbmvc2::master (channel, 0.0f, den, num);
        EXPECT_TRUE (num[0] == 0.0 && num[1] == 0.0 && num[2] == 0.0);
    }
    // The master's level factor is continuous at half way.
    double below[3], above[3], d[3];
    // In the golden table, n[1] is 0.001175, 0.0047 and 0.0188 at 0.25, 0.5 and 1: four times
    // larger for each doubling of the knob. This pair straddles 0.5 to catch a jump at half way.
    mbmvc2::master (0, 0.4999999f, d, below);
    mbmvc2::master (0, 0.5f, d, above);
    // The knob moves by about 1e-7 here, so a continuous level factor stays well inside the 1e-5
    // relative tolerance.
    EXPECT_NEAR (above[1] / below[1], 1.0, 1e-5);
}

TEST (MBMVC2Stages, PolesStayInsideTheUnitCircleOverTheKnobGridAtEveryRate)
{
    using filteranalysis::isStable;
    // The stability criterion itself is not rechecked here. Each rate listed in tableRates gets
    // the full sweep.
    for (double rate : tubetables::tableRates)
    {
        const std::string at = " at " + std::to_string ((int) rate);
        // As in the first amp's test, a failed ASSERT_TRUE ends only this lambda, and the sweep
        // goes on.
        auto stable = [&] (const std::vector<double>& a, const std::string& what)
        { ASSERT_TRUE (isStable (a)) << what << at; };

        // nothing is the setup for stages with no setters.
        stable (feedbackAt<MBMVC2PostThirdTubeStage> (rate, nothing), "post third tube");
        stable (feedbackAt<MBMVC2SendLevelStage> (rate, nothing), "send level");
        stable (feedbackAt<MBMVC2OutputStage> (rate, nothing), "output");
        stable (feedbackAt<MBMVC2PrePhaseInverterTubeStage> (rate, nothing), "pre phase inverter");
        stable (feedbackAt<MBMVC2PostPresenceStage> (rate, nothing), "post presence");
        // The pre fourth stage has no channel, so only its two modes are swept, outside the
        // channel loop.
        for (int mode = 0; mode < 2; ++mode)
            stable (feedbackAt<MBMVC2PreFourthTubeThickStage> (rate, [=] (auto& s) { s.setMode (mode); }),
                    "pre fourth");

        // Four lists collect coefficient sets for the ramp checks at the end. gains, masters and
        // postTones are also checked one by one as they are added.
        std::vector<std::vector<double>> tones, gains, masters, postTones;
        // Channels 0 to 3 are swept here, so channel 3's sets also enter every ramp list. In the
        // golden table, pre second tube ch3 matches ch2.
        for (int channel = 0; channel < 4; ++channel)
        {
            // One setup lambda serves the three stages that take only a channel.
            auto channelOnly = [=] (auto& s) { s.setChannel (channel); };
            stable (feedbackAt<MBMVC2PreSecondTubeStage> (rate, channelOnly), "pre second");
            stable (feedbackAt<MBMVC2PreThirdTubeStage> (rate, channelOnly), "pre third");
            // Post tone sets are kept per channel, four in all, so their ramp check covers only
            // changes of channel.
            postTones.push_back (feedbackAt<MBMVC2PostToneStackStage> (rate, channelOnly));
            stable (postTones.back(), "post tone");
            // The first tube's network depends on both channel and mode, so all eight pairs are
            // checked.
            for (int mode = 0; mode < 2; ++mode)
                stable (feedbackAt<MBMVC2PreFirstTubeThickStage> (rate,
                                                                  [=] (auto& s)
                                                                  {
                                                                      s.setChannel (channel);
                                                                      s.setMode (mode);
                                                                  }),
                        "pre first");
            // One grid value drives both gain and master, so each list gets four channels times
            // the grid's size of sets, grouped by channel.
            for (float v : knobGrid)
            {
                gains.push_back (feedbackAt<MBMVC2GainStage> (rate,
                                                              [=] (auto& s)
                                                              {
                                                                  s.setChannel (channel);
                                                                  s.setGain (v);
                                                              }));
                stable (gains.back(), "gain");
                masters.push_back (feedbackAt<MBMVC2MasterStage> (rate,
                                                                  [=] (auto& s)
                                                                  {
                                                                      s.setChannel (channel);
                                                                      s.setMaster (v);
                                                                  }));
                stable (masters.back(), "master");
            }
            // The full knob grid is checked on each channel: four times the grid's size cubed tone
            // settings per rate.
            for (float low : knobGrid)
                for (float mid : knobGrid)
                    for (float high : knobGrid)
                        stable (feedbackAt<MBMVC2ToneStackStage> (rate,
                                                                  [=] (auto& s)
                                                                  {
                                                                      s.setChannel (channel);
                                                                      s.setLow (low);
                                                                      s.setMid (mid);
                                                                      s.setHigh (high);
                                                                  }),
                                "tone stack");
            // Corners and middle for the ramps, also across channels (different structures).
            for (float low : { 0.0f, 0.5f, 1.0f })
                for (float mid : { 0.0f, 0.5f, 1.0f })
                    for (float high : { 0.0f, 0.5f, 1.0f })
                        tones.push_back (feedbackAt<MBMVC2ToneStackStage> (rate,
                                                                           [=] (auto& s)
                                                                           {
                                                                               s.setChannel (channel);
                                                                               s.setLow (low);
                                                                               s.setMid (mid);
                                                                               s.setHigh (high);
                                                                           }));
        }
        // Presence has no channel, so it is swept once per rate, outside the channel loop.
        for (float p : knobGrid)
            stable (feedbackAt<MBMVC2PresenceStage> (rate, [=] (auto& s) { s.setPresence (p); }), "presence");
        // The tone ramps run between all 108 collected sets, including sets from different
        // channels.
        expectRampsStable (tones, "tone stack ramp" + at);
        expectRampsStable (gains, "gain ramp" + at);
        expectRampsStable (masters, "master ramp" + at);
        // The post tone ramps cover only channel changes, since that stage has no knob.
        expectRampsStable (postTones, "post tone ramp" + at);
    }
}
