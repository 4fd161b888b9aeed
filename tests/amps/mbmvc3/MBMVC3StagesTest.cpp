// SPDX-License-Identifier: GPL-3.0-or-later
#include "amps/mbmvc3/MBMVC3Stages.h"
#include "resources/TubeTableLayout.h"
#include "support/StageChecks.h"

#include <gtest/gtest.h>

using namespace stagecheck;

namespace
{
// Coefficients worked out from the circuit values and the knob tapers (knob positions where
// the tapers are exact in single precision).
// Networks that the stage code gives as fixed numbers are not restated here; the installs
// test below checks every stage against its network.
std::vector<GoldenCase> goldenCases()
{
    // Each case gives a label, the network's order, a lambda that fills the denominator d and
    // numerator n, then the expected denominator and numerator, each of order + 1 coefficients:
    // two for the order 1 cases, five for the order 4 presence cases. The send level and master
    // checks further down read index 1 of a first-order pair as its high-frequency term, so
    // coefficients run from the constant term upward.
    return {
        { "C pre fourth tube mode 1",
          1,
          [] (double* d, double* n) { mbmvc3::preFourthTube (1, d, n); },
          { 9320, 3.6288 },
          { 5000, 3.6288 } },
        { "C pre fourth tube mode 0",
          1,
          [] (double* d, double* n) { mbmvc3::preFourthTube (0, d, n); },
          { 5001, 0.00084 },
          { 2705, 0.00045444 } },
        { "C pre sixth tube ch0",
          1,
          [] (double* d, double* n) { mbmvc3::preSixthTube (0, d, n); },
          { 15800, 43.79 },
          { 10000, 43.79 } },
        { "C pre sixth tube ch1",
          1,
          [] (double* d, double* n) { mbmvc3::preSixthTube (1, d, n); },
          { 15800, 150.8 },
          { 10000, 150.8 } },
        { "C pre sixth tube ch2",
          1,
          [] (double* d, double* n) { mbmvc3::preSixthTube (2, d, n); },
          { 15800, 150.8 },
          { 10000, 150.8 } },
        { "C send level ch0",
          1,
          [] (double* d, double* n) { mbmvc3::sendLevel (0, d, n); },
          { 125500, 561 },
          { 0, 11 } },
        { "C send level ch1",
          1,
          [] (double* d, double* n) { mbmvc3::sendLevel (1, d, n); },
          { 35500, 2550 },
          { 0, 50 } },
        { "C send level ch2",
          1,
          [] (double* d, double* n) { mbmvc3::sendLevel (2, d, n); },
          { 35500, 2550 },
          { 0, 50 } },
        { "C tone stack 0.5 0.5 0.5",
          3,
          [] (double* d, double* n) { mbmvc3::toneStack (0.50f, 0.50f, 0.50f, d, n); },
          { 1, 0.016360500021, 1.01570375975e-05, 1.4893125225e-09 },
          { 0, 0.00143550002139, 9.74537515406e-07, 1.6743750499e-10 } },
        { "C tone stack 1 0.25 0.75",
          3,
          [] (double* d, double* n) { mbmvc3::toneStack (1.00f, 0.25f, 0.75f, d, n); },
          { 1, 0.0402370000006, 0.000131409550005, 2.94778125015e-08 },
          { 0, 0.025368250005, 1.14289250703e-05, 9.6496880268e-09 } },
        { "C tone stack 0 0 0.75",
          3,
          [] (double* d, double* n) { mbmvc3::toneStack (0.00f, 0.00f, 0.75f, d, n); },
          { 1, 0.01495, 3.675e-06, 0 },
          { 0, 8.12500044703e-05, 1.19437506571e-06, 0 } },
        { "C tone stack 0 0 0",
          3,
          [] (double* d, double* n) { mbmvc3::toneStack (0.00f, 0.00f, 0.00f, d, n); },
          { 1, 0.01495, 3.675e-06, 0 },
          { 0, 0, 0, 0 } },
        { "C tone stack 0.5 1 0",
          3,
          [] (double* d, double* n) { mbmvc3::toneStack (0.50f, 1.00f, 0.00f, d, n); },
          { 1, 0.0176925000188, 1.11541251038e-05, 1.67437502495e-09 },
          { 0, 0.00274250001881, 1.60412501624e-06, 2.05625003064e-10 } },
        { "C gain 0",
          2,
          [] (double* d, double* n) { mbmvc3::gain (0.00f, d, n); },
          { 845500000000, 3750600000, 0 },
          { 0, 0, 0 } },
        { "C gain 0.5",
          2,
          [] (double* d, double* n) { mbmvc3::gain (0.50f, d, n); },
          { 932000001252, 4138580505.6, 21833.8503154 },
          { 0, 111625001.663, 0 } },
        { "C gain 1",
          2,
          [] (double* d, double* n) { mbmvc3::gain (1.00f, d, n); },
          { 1.6255e+12, 6991060000, 182172 },
          { 0, 2232500000, 0 } },
        { "C master 0",
          1,
          [] (double* d, double* n) { mbmvc3::master (0.00f, d, n); },
          { 1, 0.0047 },
          { 0, 0 } },
        { "C master 0.5",
          1,
          [] (double* d, double* n) { mbmvc3::master (0.50f, d, n); },
          { 1, 0.0047 },
          { 0, 0.000235000003502 } },
        { "C master 1",
          1,
          [] (double* d, double* n) { mbmvc3::master (1.00f, d, n); },
          { 1, 0.0047 },
          { 0, 0.00094 } },
        { "C presence ch0 0.5",
          4,
          [] (double* d, double* n) { mbmvc3::presence (0, 0.50f, d, n); },
          { 26800, 260.273070998, 0.0621063384195, 3.60687435233e-06, 5.23771000173e-12 },
          { 0, 10.56, 0.003486054, 1.490356395e-07, 2.3646546e-13 } },
        { "C presence ch1 0",
          4,
          [] (double* d, double* n) { mbmvc3::presence (1, 0.00f, d, n); },
          { 26800, 29.40107, 0.0043474245425, 1.02464559368e-07, 1.027908189e-13 },
          { 0, 1.056, 0.0003486054, 1.490356395e-08, 2.3646546e-14 } },
        { "C presence ch1 1",
          4,
          [] (double* d, double* n) { mbmvc3::presence (1, 1.00f, d, n); },
          { 26800, 96.40107, 0.0323300995425, 2.69984856562e-06, 4.3125925689e-12 },
          { 0, 1.056, 0.0003486054, 1.490356395e-08, 2.3646546e-14 } },
        { "C presence ch2 0.5",
          4,
          [] (double* d, double* n) { mbmvc3::presence (2, 0.50f, d, n); },
          { 26800, 13.68387001, 0.00164962745067, 3.77358250163e-08, 5.23771000173e-14 },
          { 0, 0.1056, 3.486054e-05, 1.490356395e-09, 2.3646546e-15 } },
        { "C presence ch3 0.75",
          4,
          [] (double* d, double* n) { mbmvc3::presence (3, 0.75f, d, n); },
          { 26800, 15.1913701198, 0.00227923768404, 9.61769694144e-08, 1.47097646293e-13 },
          { 0, 0.1056, 3.486054e-05, 1.490356395e-09, 2.3646546e-15 } },
    };
}

} // namespace

TEST (MBMVC3Stages, NetworksMatchTheCircuitValues)
{
    // expectGolden runs every case above. For example, pre fourth tube mode 1 has equal top
    // coefficients (3.6288), so its high-frequency gain is 1, while its low end is 5000 / 9320,
    // about 0.54. Send level ch0 gives 11 / 561 = 1 / 51 at the top. Tone stack 0 0 0 has an
    // all-zero numerator. Presence ch2 and ch3 share one numerator, and ch0's numerator is 100
    // times theirs (10.56 against 0.1056).
    expectGolden (goldenCases());
}

// Each call names a stage class, a setter that puts a fresh stage into a state, the reference
// function that should give the same network for that state, and a label for failures.
TEST (MBMVC3Stages, EachStageInstallsItsNetwork)
{
    using namespace mbmvc3;
    // Stages without a control take `nothing` as the setter, and their reference takes only d and
    // n.
    expectInstalls<MBMVC3PreFirstTubeStage> (nothing, preFirstTube, "pre first tube");
    expectInstalls<MBMVC3PostToneStackStage> (nothing, postToneStack, "post tone stack");
    expectInstalls<MBMVC3PreSecondTubeStage> (nothing, preSecondTube, "pre second tube");
    expectInstalls<MBMVC3PostSecondTubeStage> (nothing, postSecondTube, "post second tube");
    expectInstalls<MBMVC3PreThirdTubeStage> (nothing, preThirdTube, "pre third tube");
    expectInstalls<MBMVC3PostThirdTubeStage> (nothing, postThirdTube, "post third tube");
    expectInstalls<MBMVC3PostFourthTubeStage> (nothing, postFourthTube, "post fourth tube");
    // The output stage is compared with mbmvc1::output, not with a function from the mbmvc3
    // namespace.
    expectInstalls<MBMVC3OutputStage> (nothing, mbmvc1::output, "output");
    expectInstalls<MBMVC3PrePhaseInverterTubeStage> (nothing, prePhaseInverter, "pre phase inverter");
    expectInstalls<MBMVC3PostPresenceStage> (nothing, postPresence, "post presence");
    // The setter and the reference use the same three values in the same low, mid, high order that
    // toneStack takes in the golden cases.
    expectInstalls<MBMVC3ToneStackStage> (
        [] (auto& s)
        {
            s.setLow (0.3f);
            s.setMid (0.8f);
            s.setHigh (0.6f);
        },
        [] (double* d, double* n) { toneStack (0.3f, 0.8f, 0.6f, d, n); }, "tone stack");
    expectInstalls<MBMVC3GainStage> ([] (auto& s) { s.setGain (0.7f); },
                                     [] (double* d, double* n) { gain (0.7f, d, n); }, "gain");
    // Mode 1 on the bright stage must give the same network as preFourthTube (1), whose numbers
    // are pinned in the golden case above.
    expectInstalls<MBMVC3PreFourthTubeBrightStage> ([] (auto& s) { s.setMode (1); },
                                                    [] (double* d, double* n) { preFourthTube (1, d, n); },
                                                    "pre fourth");
    expectInstalls<MBMVC3PostFifthTubeStage> ([] (auto& s) { s.setChannel (1); },
                                              [] (double* d, double* n) { postFifthTube (1, d, n); },
                                              "post fifth");
    expectInstalls<MBMVC3PreSixthTubeStage> ([] (auto& s) { s.setChannel (2); },
                                             [] (double* d, double* n) { preSixthTube (2, d, n); },
                                             "pre sixth");
    expectInstalls<MBMVC3MasterStage> ([] (auto& s) { s.setMaster (0.8f); },
                                       [] (double* d, double* n) { master (0.8f, d, n); }, "master");
    expectInstalls<MBMVC3SendLevelStage> ([] (auto& s) { s.setChannel (0); },
                                          [] (double* d, double* n) { sendLevel (0, d, n); }, "send level");
    // Presence is checked here on channels 0 to 2 with the knob at 0.3. Both lambdas capture
    // channel by value, so each call keeps its own channel number.
    for (int channel = 0; channel < 3; ++channel)
        expectInstalls<MBMVC3PresenceStage> (
            [=] (auto& s)
            {
                s.setChannel (channel);
                s.setPresence (0.3f);
            },
            [=] (double* d, double* n) { presence (channel, 0.3f, d, n); },
            "presence ch" + std::to_string (channel));
}

TEST (MBMVC3Stages, KnobEndsAndChannelOnlyMovesTheSendCorner)
{
    // Four slots hold the longest network used here, the tone stack's four coefficients. Gain
    // fills three and master two, and each call overwrites the slots that the following check
    // reads.
    double den[4], num[4];
    mbmvc3::gain (0.0f, den, num);
    // With the knob at zero every numerator term is zero, so the stage passes no signal, as the
    // golden case "C gain 0" also states.
    EXPECT_TRUE (num[0] == 0.0 && num[1] == 0.0 && num[2] == 0.0);
    mbmvc3::master (0.0f, den, num);
    EXPECT_TRUE (num[0] == 0.0 && num[1] == 0.0);
    mbmvc3::toneStack (0.0f, 0.0f, 0.0f, den, num);
    EXPECT_TRUE (num[0] == 0.0 && num[1] == 0.0 && num[2] == 0.0 && num[3] == 0.0);

    // The master falls linearly from 1 at half way to 0.2 at the top; the pot is whole then.
    mbmvc3::master (1.0f, den, num);
    // From the golden master 1 case: 0.00094 / 0.0047 = 0.2.
    EXPECT_NEAR (num[1] / den[1], 0.2, 1e-6);

    // The send level's high-frequency gain is 500 / 25500 on every channel.
    for (int channel = 0; channel < 3; ++channel)
    {
        // Channel 0 gives 11 / 561 and channels 1 and 2 give 50 / 2550, both 1 / 51. Only den[0]
        // changes (125500 against 35500), which moves the corner and leaves the top gain alone.
        mbmvc3::sendLevel (channel, den, num);
        EXPECT_NEAR (num[1] / den[1], 500.0 / 25500.0, 1e-15);
    }
}

TEST (MBMVC3Stages, PolesStayInsideTheUnitCircleOverTheKnobGridAtEveryRate)
{
    using filteranalysis::isStable;
    // Each rate in tubetables::tableRates is checked. The `at` suffix puts the rate into every
    // failure message.
    for (double rate : tubetables::tableRates)
    {
        const std::string at = " at " + std::to_string ((int) rate);
        // ASSERT_TRUE inside the lambda returns only from the lambda. A failing stage is recorded,
        // and the test goes on to the remaining stages and rates.
        auto stable = [&] (const std::vector<double>& a, const std::string& what)
        { ASSERT_TRUE (isStable (a)) << what << at; };

        stable (feedbackAt<MBMVC3PreFirstTubeStage> (rate, nothing), "pre first tube");
        stable (feedbackAt<MBMVC3PostToneStackStage> (rate, nothing), "post tone stack");
        stable (feedbackAt<MBMVC3PreSecondTubeStage> (rate, nothing), "pre second tube");
        stable (feedbackAt<MBMVC3PostSecondTubeStage> (rate, nothing), "post second tube");
        stable (feedbackAt<MBMVC3PreThirdTubeStage> (rate, nothing), "pre third tube");
        stable (feedbackAt<MBMVC3PostThirdTubeStage> (rate, nothing), "post third tube");
        stable (feedbackAt<MBMVC3PostFourthTubeStage> (rate, nothing), "post fourth tube");
        stable (feedbackAt<MBMVC3OutputStage> (rate, nothing), "output");
        stable (feedbackAt<MBMVC3PrePhaseInverterTubeStage> (rate, nothing), "pre phase inverter");
        stable (feedbackAt<MBMVC3PostPresenceStage> (rate, nothing), "post presence");
        // The bright stage is checked in both of its modes.
        for (int mode = 0; mode < 2; ++mode)
            stable (feedbackAt<MBMVC3PreFourthTubeBrightStage> (rate, [=] (auto& s) { s.setMode (mode); }),
                    "pre fourth");

        // These lists gather feedback sets in the order they are built. The ramp checks after the
        // loops read them.
        std::vector<std::vector<double>> tones, gains, masters, presences, postFifths, preSixths;
        // Four channels are swept here, one more than the presence install check uses.
        for (int channel = 0; channel < 4; ++channel)
        {
            auto channelOnly = [=] (auto& s) { s.setChannel (channel); };
            postFifths.push_back (feedbackAt<MBMVC3PostFifthTubeStage> (rate, channelOnly));
            preSixths.push_back (feedbackAt<MBMVC3PreSixthTubeStage> (rate, channelOnly));
            stable (postFifths.back(), "post fifth");
            stable (preSixths.back(), "pre sixth");
            stable (feedbackAt<MBMVC3SendLevelStage> (rate, channelOnly), "send level");
            // Every knobGrid position is tried on every channel, so presences is ordered by
            // channel first and then by knob position.
            for (float p : knobGrid)
            {
                presences.push_back (feedbackAt<MBMVC3PresenceStage> (rate,
                                                                      [=] (auto& s)
                                                                      {
                                                                          s.setChannel (channel);
                                                                          s.setPresence (p);
                                                                      }));
                stable (presences.back(), "presence");
            }
        }
        // Gain and master are single-knob stages, so each takes one set per grid position, in grid
        // order.
        for (float v : knobGrid)
        {
            gains.push_back (feedbackAt<MBMVC3GainStage> (rate, [=] (auto& s) { s.setGain (v); }));
            masters.push_back (feedbackAt<MBMVC3MasterStage> (rate, [=] (auto& s) { s.setMaster (v); }));
            stable (gains.back(), "gain");
            stable (masters.back(), "master");
        }
        // The tone stack is tried at every combination of the three knobs, knobGrid cubed.
        for (float low : knobGrid)
            for (float mid : knobGrid)
                for (float high : knobGrid)
                {
                    auto a = feedbackAt<MBMVC3ToneStackStage> (rate,
                                                               [=] (auto& s)
                                                               {
                                                                   s.setLow (low);
                                                                   s.setMid (mid);
                                                                   s.setHigh (high);
                                                               });
                    stable (a, "tone stack");
                    // Only combinations with low at 0, 0.5 or 1 and with mid and high at 0 or 1 go
                    // into the ramp list. That is at most 3 × 2 × 2 = 12 sets, and only for those
                    // values that knobGrid actually holds.
                    if ((low == 0.0f || low == 0.5f || low == 1.0f) && (mid == 0.0f || mid == 1.0f)
                        && (high == 0.0f || high == 1.0f))
                        tones.push_back (a);
                }
        // Each collected list goes to expectRampsStable in the order it was gathered, with the
        // rate in its label.
        expectRampsStable (tones, "tone stack ramp" + at);
        expectRampsStable (gains, "gain ramp" + at);
        expectRampsStable (masters, "master ramp" + at);
        expectRampsStable (presences, "presence ramp" + at);
        expectRampsStable (postFifths, "post fifth ramp" + at);
        expectRampsStable (preSixths, "pre sixth ramp" + at);
    }
}
