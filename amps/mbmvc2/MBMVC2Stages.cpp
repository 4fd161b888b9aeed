// SPDX-License-Identifier: GPL-3.0-or-later
#include "amps/mbmvc2/MBMVC2Stages.h"

#include "amps/common/KnobTapers.h"
#include "amps/common/StageNetworks.h"

namespace mbmvc2
{
namespace
{
    // Every tube input of this model is a cathode network over a 10k plate load; the
    // switches choose its cathode resistor, bypass capacitor and the level into it.
    constexpr double cathodeLoad = 10000.0;

    // CK receives the fields in this order, after the fixed plate load.
    struct Cathode
    {
        double Rk, Ck, g;
    };

    // Every tube input network of this model goes through this single call, so changing
    // cathodeLoad revoices all of them at once.
    void cathode (const Cathode& c, double* den, double* num) noexcept
    {
        stagenet::CK (cathodeLoad, c.Rk, c.Ck, c.g, den, num);
    }

    /** 0, 1, and 2 for every other value (the brightest voicing takes the rest). */
    int channelRow (int channel) noexcept
    {
        // For example, channel 5 or -1 gives row 2, the same row as channel 2.
        return channel == 0 ? 0 : (channel == 1 ? 1 : 2);
    }

    // [channel row][mode on] of the first tube; the mode switch bypasses the cathode with a
    // large capacitor ("thick"), moving its shelf about 33 times lower.
    constexpr Cathode preFirstParts[3][2] = {
        { { 7100.0, 100e-9, 1.0 }, { 7100.0, 3.3e-6, 1.0 } },
        { { 16400.0, 86e-9, 0.787 }, { 16400.0, 2.85e-6, 0.787 } },
        { { 9400.0, 75e-9, 0.902 }, { 9400.0, 2.5e-6, 0.902 } },
    };
    // Indexed by channelRow. Row 2 bypasses with 2.4 µF, about 69 times row 0's 35 nF at the same
    // 9.5k, so its shelf sits about that much lower.
    constexpr Cathode preSecondParts[3] = {
        { 9500.0, 35e-9, 0.905 },
        { 3200.0, 205e-9, 0.614 },
        { 9500.0, 2.4e-6, 0.905 },
    };
    constexpr Cathode preThirdClean{ 9500.0, 75e-9, 0.905 };
    constexpr Cathode preThirdDriven{ 9500.0, 2.5e-6, 0.905 };
    // The thick bypass is 18.5 µF against the normal 350 nF, about 53 times larger, at the same
    // resistor and level.
    constexpr Cathode preFourthThick{ 9400.0, 18.5e-6, 0.902 };
    constexpr Cathode preFourthNormal{ 9400.0, 350e-9, 0.902 };

    // Gain: 1M pot on the t81 taper between the first and second tubes.
    constexpr double gainPot = 1000000.0;

    // Coupling after the tone stack.
    constexpr double postToneR2 = 330000.0, postToneR3 = 470000.0;
    constexpr double postToneCa = 120e-12, postToneCb = 47e-12;
    constexpr double postToneR1Driven = 120000.0, postToneR1 = 153000.0; // channel 2 / others
    constexpr double postToneBypass = 7.2897;                            // bright-cap term
    constexpr double postToneLowPassGain = 470000.0;                     // channel 1 numerator
    constexpr double postToneGain = 800000.0;

    // Master: 1M pot on the t81 taper with a treble bleed (C2, Rs) except on channel 1.
    constexpr double masterPot = 1000000.0;
    constexpr double masterC1 = 47e-9, masterC2 = 1e-9, masterR1 = 220000.0;
    // Channel 2 takes the driven value; channel 0 and any value other than 1 or 2 take the clean
    // value.
    constexpr double masterRsClean = 330000.0, masterRsDriven = 103125.0;
    constexpr double masterLevelStart = 1.6, masterLevelSlope = 1.2;

    // Tone stacks: treble 250k, bass 250k, mid 10k pots.
    constexpr double treblePot = 250000.0, bassPot = 250000.0, midPot = 10000.0;
    constexpr double toneC2 = 100e-9, toneC3 = 47e-9;
    constexpr double crunchC1 = 750e-12, crunchR4 = 100000.0; // channel 1
    constexpr double leadC1 = 250e-12, leadR4 = 250000.0;     // channel 2
    constexpr double trebleSeries = 15000.0;                  // channel 2: on the treble's upper part
    constexpr double bassSeries = 15000.0;                    // channel 0: on the bass pot

    constexpr double presencePot = 250000.0, presenceSeries = 2700.0;

    /** The clean channel's fourth-order tone network (a second treble capacitor and the bass
        pot's series resistor). */
    void cleanToneStack (double Rl, double Rm, double RtU, double RtL, double* den, double* num) noexcept
    {
        // RtS is the whole treble track (upper plus lower part). Each coefficient is a polynomial
        // in the pot resistances, with the fixed capacitors and resistors folded into the
        // constants.
        const double RtS = RtL + RtU;
        const double lowMid = Rl * Rm;
        // A zero num[0] blocks DC, while den[0] = 1 fixes the scale of the other coefficients.
        num[0] = 0.0;
        num[1] = 4.775e-08 * Rl + 9.475e-08 * Rm + 7.5e-10 * RtU;
        num[2] = 1.8390625e-11 * Rl + 2.9553125e-11 * Rm + 7.228125e-12 * RtU + 2.24425e-15 * lowMid
                 + 3.525e-17 * (Rl * RtS) + 7.05e-17 * (Rm * RtS);
        num[3] = 1.674375e-15 * (Rl + Rm + RtU) + 6.98684375e-19 * lowMid + 8.371875e-21 * Rl * RtL
                 + 1.74046875e-19 * Rl * RtU + 1.674375e-20 * (Rm * RtS) + 1.65675e-24 * (lowMid * RtS);
        num[4] = 3.93478125e-23 * (lowMid + Rl * RtU) + 3.93478125e-28 * (lowMid * RtS);

        den[0] = 1.0;
        den[1] = 0.05464375 + 4.775e-08 * Rl + 9.475e-08 * Rm + 7.5e-10 * RtS;
        den[2] = 5.58125e-06 + 1.305309375e-09 * Rl + 2.9553125e-11 * Rm + 4.0715625e-11 * RtS
                 + 2.24425e-15 * lowMid + 3.525e-17 * (Rl * RtS) + 7.05e-17 * (Rm * RtS);
        den[3] = 1.3283375e-13 * Rl + 1.674375e-15 * (Rm + RtS) + 6.98684375e-19 * lowMid
                 + 9.61003125e-19 * (Rl * RtS) + 1.674375e-20 * (Rm * RtS) + 1.65675e-24 * (lowMid * RtS);
        den[4] = 3.93478125e-23 * (lowMid + Rl * RtS) + 3.93478125e-28 * (lowMid * RtS);
    }
} // namespace

// Any nonzero mode selects the thick column; for example, mode 2 reads column 1.
void preFirstTube (int channel, int mode, double* den, double* num) noexcept
{
    cathode (preFirstParts[channelRow (channel)][mode != 0 ? 1 : 0], den, num);
}

void preSecondTube (int channel, double* den, double* num) noexcept
{
    cathode (preSecondParts[channelRow (channel)], den, num);
}

// Only channel 0 takes the clean bypass; 1, 2 and any other value take the driven 2.5 µF.
void preThirdTube (int channel, double* den, double* num) noexcept
{
    cathode (channel == 0 ? preThirdClean : preThirdDriven, den, num);
}

void preFourthTube (int mode, double* den, double* num) noexcept
{
    cathode (mode != 0 ? preFourthThick : preFourthNormal, den, num);
}

// The t81 taper splits the 1M pot into an upper part Ra and a lower part Rb. Every numerator term
// is a multiple of Ra and num[0] is 0, so the network blocks DC, and when Ra is 0 it passes
// nothing at all.
void gain (int channel, float gainValue, double* den, double* num) noexcept
{
    const auto pot = taper::split (gainPot, taper::t81 (gainValue));
    const double Ra = pot.upper, Rb = pot.lower, RaRb = Ra * Rb;
    num[0] = 0.0;
    num[1] = 1100.0 * Ra;
    den[0] = 268400000000.0 + 1440000.0 * Ra + 220000.0 * Rb + RaRb;
    if (channel == 0)
    {
        // The clean channel's bright capacitor adds a zero and a pole.
        num[2] = 0.121 * Ra;
        den[1] = 266200000.0 + 2334.2 * Ra + 1124.2 * Rb + 0.00511 * RaRb;
        den[2] = 0.121 * (Ra + Rb) + 5.5e-07 * RaRb;
    }
    else
    {
        // Channels other than 0 leave num[2] and den[2] at zero, so this second-order slot acts as
        // a first-order filter.
        num[2] = 0.0;
        den[1] = 242000000.0 + 2200.0 * Ra + 1100.0 * Rb + 0.005 * RaRb;
        den[2] = 0.0;
    }
}

void toneStack (int channel, float low, float mid, float high, double* den, double* num) noexcept
{
    // Bass uses the t361 taper, mid and treble use t81. Only the treble is split into upper and
    // lower parts; bass and mid enter as single variable resistances.
    const auto treble = taper::split (treblePot, taper::t81 (high));
    const double Rl = bassPot * (double) taper::t361 (low);
    const double Rm = midPot * (double) taper::t81 (mid);
    // Channels 1 and 2 take the third-order TS network. Channel 0, and any other value, falls
    // through to the clean fourth-order stack, unlike channelRow, which maps other values to the
    // channel 2 row.
    if (channel == 1 || channel == 2)
    {
        // Third-order stacks in the fourth-order filter: the top coefficients stay zero.
        const bool lead = channel == 2;
        // Lead (2) and crunch (1) differ in C1 and R4, and lead adds 15k to the treble's upper
        // part.
        const stagenet::ToneStackParts parts{ lead ? leadC1 : crunchC1,
                                              toneC2,
                                              toneC3,
                                              lead ? leadR4 : crunchR4,
                                              treble.upper + (lead ? trebleSeries : 0.0),
                                              treble.lower,
                                              Rl,
                                              Rm };
        stagenet::TS (parts, den, num);
        den[4] = 0.0;
        num[4] = 0.0;
        return;
    }
    // The clean stack adds the 15k series resistor to the bass resistance before the fourth-order
    // formula.
    cleanToneStack (Rl + bassSeries, Rm, treble.upper, treble.lower, den, num);
}

void postToneStack (int channel, double* den, double* num) noexcept
{
    // Only channel 2 uses the 120k value; 0, 1 and any other value use 153k.
    const double R1 = channel == 2 ? postToneR1Driven : postToneR1;
    const double R2 = postToneR2, R3 = postToneR3, Ca = postToneCa, Cb = postToneCb;
    // At DC the gain is num[0] / (R1 + R2 + R3). Channel 1 gives 470k / 953k, about 0.49. Channel
    // 0 gives 800k / 953k, about 0.84. Channel 2 gives 800k / 920k, about 0.87. Channel 1 also
    // drops the bright-cap term num[1].
    if (channel == 1)
    {
        num[0] = postToneLowPassGain;
        num[1] = 0.0;
    }
    else
    {
        num[0] = postToneGain;
        num[1] = postToneBypass;
    }
    num[2] = 0.0;
    den[0] = R1 + R2 + R3;
    // postToneBypass appears in den[1] on every channel, including channel 1, where the numerator
    // leaves it out.
    den[1] = Ca * R1 * (R2 + R3) + Cb * R1 * R3 + postToneBypass;
    den[2] = Ca * Cb * R1 * R2 * R3;
}

void master (int channel, float masterValue, double* den, double* num) noexcept
{
    const auto pot = taper::split (masterPot, taper::t81 (masterValue));
    const double Ra = pot.upper, Rb = pot.lower, track = Ra + Rb;
    // k scales both numerator terms, so the output level follows the knob through masterLevel as
    // well as through the pot split.
    const double k = stagenet::masterLevel (masterValue, masterLevelStart, masterLevelSlope);
    const double C1 = masterC1, C2 = masterC2, R1 = masterR1;
    num[0] = 0.0;
    // num[0] is 0, so the master network blocks DC on every channel.
    num[1] = C1 * Ra * k;
    den[0] = 1.0;
    // Channel 1 has no treble bleed: C2 and Rs drop out and the network reduces to first order.
    if (channel == 1)
    {
        num[2] = 0.0;
        den[1] = C1 * track + C1 * R1;
        den[2] = 0.0;
        return;
    }
    const double Rs = channel == 2 ? masterRsDriven : masterRsClean;
    num[2] = C1 * C2 * Rs * Ra * k;
    den[1] = (C1 + C2) * track + C2 * Rs + C1 * R1;
    den[2] = C1 * C2 * (Rs + R1) * track + C1 * C2 * Rs * R1;
}

// The knob maps through t81 onto the 250k pot plus 2.7k in series, so a taper output of 0 still
// leaves 2700 ohms for model A's presence network.
void presence (float presenceValue, double* den, double* num) noexcept
{
    mbmvc1::presenceForPot (presencePot * (double) taper::t81 (presenceValue) + presenceSeries, den, num);
}

void postThirdTube (double* den, double* num) noexcept
{
    // The channel argument is fixed at 1, so this network never follows model B's channel.
    mbmvc1::postSecondTube (1, den, num);
}
} // namespace mbmvc2

void MBMVC2PreFirstTubeThickStage::update()
{
    // Each update() passes the stage's current fields, in the network function's parameter order,
    // to installNetwork, which hands the resulting coefficients to the filter base.
    installNetwork (*this, mbmvc2::preFirstTube, channel, mode);
}

void MBMVC2GainStage::update()
{
    installNetwork (*this, mbmvc2::gain, channel, gain);
}

void MBMVC2PreSecondTubeStage::update()
{
    installNetwork (*this, mbmvc2::preSecondTube, channel);
}

void MBMVC2ToneStackStage::update()
{
    // The arguments must stay in mbmvc2::toneStack's order: channel, low, mid, then high.
    installNetwork (*this, mbmvc2::toneStack, channel, low, mid, high);
}

void MBMVC2PostToneStackStage::update()
{
    installNetwork (*this, mbmvc2::postToneStack, channel);
}

void MBMVC2PreThirdTubeStage::update()
{
    installNetwork (*this, mbmvc2::preThirdTube, channel);
}

void MBMVC2PreFourthTubeThickStage::update()
{
    installNetwork (*this, mbmvc2::preFourthTube, mode);
}

void MBMVC2MasterStage::update()
{
    // mbmvc2::master must be qualified here, because inside the class the field master would hide
    // the namespace function.
    installNetwork (*this, mbmvc2::master, channel, master);
}

void MBMVC2PresenceStage::update()
{
    installNetwork (*this, mbmvc2::presence, presence);
}
