// SPDX-License-Identifier: GPL-3.0-or-later
#include "amps/mbmvc3/MBMVC3Stages.h"

#include "amps/common/KnobTapers.h"
#include "amps/common/StageNetworks.h"

namespace mbmvc3
{
namespace
{
    // Copies Size coefficients from each list into den and num. Size comes from the braced lists,
    // so both lists must be the same length and each buffer must hold that many entries.
    template <int Size>
    void fixed (const double (&d)[Size], const double (&n)[Size], double* den, double* num) noexcept
    {
        for (int i = 0; i < Size; ++i)
        {
            den[i] = d[i];
            num[i] = n[i];
        }
    }

    // The four values a stage passes, in this order, to stagenet::CK.
    struct Cathode
    {
        double R, Rk, Ck, g;
    };

    void cathode (const Cathode& c, double* den, double* num) noexcept
    {
        stagenet::CK (c.R, c.Rk, c.Ck, c.g, den, num);
    }

    // Fourth tube: the bright switch unbypasses a 4.32k cathode resistor; off, the cathode
    // sits almost at ground and the level into the tube drops instead.
    constexpr Cathode preFourthBright{ 5000.0, 4320.0, 168e-9, 1.0 };
    // Same first and third values as the bright setting. Only the cathode resistor (4320 to 1 ohm)
    // and the last value (1.0 to 0.541) change.
    constexpr Cathode preFourthNormal{ 5000.0, 1.0, 168e-9, 0.541 };
    // Clean and driven differ only in the third value, 755 nF against 2.6 µF.
    constexpr Cathode preSixthClean{ 10000.0, 5800.0, 755e-9, 1.0 };
    constexpr Cathode preSixthDriven{ 10000.0, 5800.0, 2.6e-6, 1.0 };

    // Tone stack: the treble pot's track is wired so that its total stays 250k.
    constexpr double toneC1 = 1e-9, toneC2 = 100e-9, toneC3 = 47e-9, toneR4 = 100000.0;
    constexpr double treblePot = 250000.0, bassPot = 250000.0, midPot = 10000.0;

    constexpr double gainPot = 1000000.0;

    constexpr double masterC = 47e-9, masterPot = 100000.0;
    // These go with the raw master knob value to stagenet::masterLevel, whose result k scales the
    // master numerator.
    constexpr double masterLevelStart = 1.8, masterLevelSlope = 1.6;

    // Send level: divider Ra / (Ra + Rb) behind a coupling capacitor into R.
    constexpr double sendRa = 500.0, sendRb = 25000.0;
    constexpr double sendCClean = 220e-9, sendRClean = 100000.0;
    constexpr double sendC = 10e-6, sendR = 10000.0;

    constexpr double presencePot = 250000.0;

    /** The presence network as base + slope x Rp in the denominator. The channel picks the
        network's presence capacitor: 100 nF on channel 0 (model A's network), 10 nF on
        channel 1 and 1 nF on the others, scaling every term it is in. */
    struct PresenceNetwork
    {
        // For a pot resistance Rp, den[k] becomes den[k] + denPerOhm[k] * Rp; num does not depend
        // on Rp.
        double num[5], den[5], denPerOhm[5];
    };
    // Entry 1's numerator and per-ohm terms are entry 0's scaled by one tenth, matching its
    // tenfold smaller capacitor.
    constexpr PresenceNetwork smallCapPresence[2] = {
        { { 0.0, 1.056, 0.0003486054, 1.490356395e-08, 2.3646546e-14 },
          { 26800.0, 29.40107, 0.0043474245425, 1.024645593675e-07, 1.027908189e-13 },
          { 0.0, 0.000268, 1.119307e-07, 1.0389536025e-11, 1.6839207e-17 } },
        { { 0.0, 0.1056, 3.486054e-05, 1.490356395e-09, 2.3646546e-15 },
          { 26800.0, 13.01387, 0.0013698006965, 1.176198456675e-08, 1.027908189e-14 },
          { 0.0, 2.68e-05, 1.119307e-08, 1.0389536025e-12, 1.6839207e-18 } },
    };
} // namespace

void preFirstTube (double* den, double* num) noexcept
{
    // The lowest-order terms give 10000 / 17000 ≈ 0.59 and the highest-order terms 7 / 7 = 1, so
    // the two ends of the response sit at about 0.59 and at unity.
    fixed ({ 17000.0, 7.0 }, { 10000.0, 7.0 }, den, num);
}

void postToneStack (double* den, double* num) noexcept
{
    fixed ({ 933000.0, 38.00556 }, { 547000.0, 38.00556 }, den, num);
}

void preSecondTube (double* den, double* num) noexcept
{
    fixed ({ 19500.0, 232.75 }, { 9000.0, 209.475 }, den, num);
}

void postSecondTube (double* den, double* num) noexcept
{
    // With num[0] = 0 the lowest-order numerator term is empty, so this stage passes nothing at
    // that end of the response.
    fixed ({ 3474358.98, 14051.7840166, 0.668654475297 }, { 0.0, 357.212383403, 0.0235760173046 }, den, num);
}

void preThirdTube (double* den, double* num) noexcept
{
    fixed ({ 21000.0, 33.0 }, { 8520.0, 28.116 }, den, num);
}

void postThirdTube (double* den, double* num) noexcept
{
    fixed ({ 1.0, 0.00683616, 4.11264e-07 }, { 0.0, 0.00136, 0.0 }, den, num);
}

void postFourthTube (double* den, double* num) noexcept
{
    fixed ({ 1.0, 0.014540123211, 7.21067228457e-07 }, { 0.0, 0.00409743603, 2.2535898165e-07 }, den, num);
}

void prePhaseInverter (double* den, double* num) noexcept
{
    fixed ({ 1.0, 0.0138894515, 2.02321821082e-06, 6.18245793795e-12 }, { 0.0, 0.00706, 1.09375638e-06, 0.0 },
           den, num);
}

void postPresence (double* den, double* num) noexcept
{
    fixed ({ 1.0, 0.013470056225, 4.40761575e-08 }, { 0.0, 0.0087, 0.0 }, den, num);
}

void toneStack (float low, float mid, float high, double* den, double* num) noexcept
{
    // treble.upper and treble.lower come from one split of the 250k pot; TS also receives
    // treblePot as the total.
    const auto treble = taper::split (treblePot, taper::t81 (high));
    // Bass and mid scale their pots by the knob's taper. For example, a taper result of 0.5 gives
    // 125k bass and 5k mid.
    const stagenet::ToneStackParts parts{ toneC1,
                                          toneC2,
                                          toneC3,
                                          toneR4,
                                          treble.upper,
                                          treble.lower,
                                          bassPot * (double) taper::t361 (low),
                                          midPot * (double) taper::t81 (mid) };
    stagenet::TS (parts, treblePot, den, num);
}

void gain (float gainValue, double* den, double* num) noexcept
{
    // Ra and Rb are the two sides of the 1M pot. Only num[1] = 2232.5 * Ra is nonzero, so whenever
    // Ra is 0 the stage passes nothing.
    const auto pot = taper::split (gainPot, taper::t361 (gainValue));
    const double Ra = pot.upper, Rb = pot.lower, RaRb = Ra * Rb;
    num[0] = 0.0;
    num[1] = 2232.5 * Ra;
    num[2] = 0.0;
    den[0] = 370500000000.0 + 1255000.0 * Ra + 475000.0 * Rb + RaRb;
    den[1] = 1518100000.0 + 5472.96 * Ra + 2232.5 * Rb + 0.004757 * RaRb;
    den[2] = 0.182172 * Ra + 2.679e-07 * RaRb;
}

void preFourthTube (int mode, double* den, double* num) noexcept
{
    cathode (mode != 0 ? preFourthBright : preFourthNormal, den, num);
}

void postFifthTube (int channel, double* den, double* num) noexcept
{
    // Only channel 1 gets its own denominator; the numerator is the same on every channel.
    if (channel == 1)
        fixed ({ 11071410000.0, 43212200.4964, 34.9719884952 }, { 0.0, 487968.1, 0.0 }, den, num);
    else
        fixed ({ 10406001700.0, 40611185.8012, 20.3234319861 }, { 0.0, 487968.1, 0.0 }, den, num);
}

void preSixthTube (int channel, double* den, double* num) noexcept
{
    cathode (channel == 0 ? preSixthClean : preSixthDriven, den, num);
}

void master (float masterValue, double* den, double* num) noexcept
{
    // With num[0] = 0 and den[0] = 1, the highest-order ratio is k * upper / (lower + upper). For
    // example, upper = lower gives k / 2.
    const auto pot = taper::split (masterPot, taper::t361 (masterValue));
    const double k = stagenet::masterLevel (masterValue, masterLevelStart, masterLevelSlope);
    num[0] = 0.0;
    num[1] = masterC * pot.upper * k;
    den[0] = 1.0;
    den[1] = masterC * (pot.lower + pot.upper);
}

void sendLevel (int channel, double* den, double* num) noexcept
{
    // For channel 0, C*R = 0.022, so num[1] = 11, den[1] = 561 and den[0] = 125500. The top ratio
    // 11 / 561 ≈ 0.0196 equals 500 / 25500, the Ra / (Ra + Rb) divider.
    const double C = channel == 0 ? sendCClean : sendC;
    const double R = channel == 0 ? sendRClean : sendR;
    num[0] = 0.0;
    num[1] = C * R * sendRa;
    den[0] = R + sendRa + sendRb;
    den[1] = C * R * (sendRa + sendRb);
}

void presence (int channel, float presenceValue, double* den, double* num) noexcept
{
    const double Rp = presencePot * (double) taper::t81 (presenceValue);
    // Channel 0 takes model A's full network from mbmvc1 and returns without touching the tables.
    if (channel == 0)
    {
        mbmvc1::presenceForPot (Rp, den, num);
        return;
    }
    // Any channel other than 0 and 1, negative ones included, picks entry 1.
    const auto& p = smallCapPresence[channel == 1 ? 0 : 1];
    for (int k = 0; k < 5; ++k)
    {
        num[k] = p.num[k];
        den[k] = p.den[k] + p.denPerOhm[k] * Rp;
    }
}
} // namespace mbmvc3

// Each update() hands the stored settings to installNetwork with the matching network function.
// The setters only store fields, so a change takes effect once update() runs.
void MBMVC3ToneStackStage::update()
{
    installNetwork (*this, mbmvc3::toneStack, low, mid, high);
}

void MBMVC3GainStage::update()
{
    installNetwork (*this, mbmvc3::gain, gain);
}

void MBMVC3PreFourthTubeBrightStage::update()
{
    installNetwork (*this, mbmvc3::preFourthTube, mode);
}

void MBMVC3PostFifthTubeStage::update()
{
    installNetwork (*this, mbmvc3::postFifthTube, channel);
}

void MBMVC3PreSixthTubeStage::update()
{
    installNetwork (*this, mbmvc3::preSixthTube, channel);
}

void MBMVC3MasterStage::update()
{
    installNetwork (*this, mbmvc3::master, master);
}

void MBMVC3SendLevelStage::update()
{
    installNetwork (*this, mbmvc3::sendLevel, channel);
}

void MBMVC3PresenceStage::update()
{
    // Presence reads both the channel and the knob, so a change to either needs this call.
    installNetwork (*this, mbmvc3::presence, channel, presence);
}
