// SPDX-License-Identifier: GPL-3.0-or-later
#include "amps/mbmvc1/MBMVC1Stages.h"

#include "amps/common/KnobTapers.h"
#include "amps/common/StageNetworks.h"

namespace mbmvc1
{
namespace
{
    // Copies all Size values; to must have room for Size doubles, and nothing checks this.
    template <int Size>
    void copy (const double (&from)[Size], double* to) noexcept
    {
        for (int i = 0; i < Size; ++i)
            to[i] = from[i];
    }

    // Both tables share one Size through the template, so a mismatched denominator/numerator pair
    // fails to compile. For example, preSecondTube writes two values to each side.
    template <int Size>
    void fixed (const double (&d)[Size], const double (&n)[Size], double* den, double* num) noexcept
    {
        copy (d, den);
        copy (n, num);
    }

    // Tone stack: treble pot 250k, bass pot 250k, mid pot 10k.
    constexpr double toneC1 = 250e-12, toneC2 = 100e-9, toneC3 = 47e-9, toneR4 = 100000.0;
    // Pot totals: toneStack splits the treble pot into two legs and scales the bass and mid pots
    // whole by their tapers.
    constexpr double treblePot = 250000.0, bassPot = 250000.0, midPot = 10000.0;

    // Gain: 1M pot whose halves each carry one ohm more, so neither is ever zero.
    constexpr double gainPot = 1000000.0, gainPotEnd = 1.0;
    constexpr double gainCb = 120e-12, gainR1 = 100000.0;
    constexpr double gainCsBright = 178e-12; // channel 2
    // On the non-bright channels, a much smaller Cs goes with a 475k shunt R.
    constexpr double gainCs = 1.78e-12, gainShunt = 475000.0;

    // Coupling network after the second tube, per channel.
    struct PostSecondTubeParts
    {
        double Ra, Rc, C1, C2;
    };
    // One row per channel: channels 0 and 1 take their own rows, and every other channel value
    // takes row 2.
    constexpr PostSecondTubeParts postSecondTubeParts[3] = {
        { 475000.0, 3300000.0, 20e-12, 1e-12 },
        { 279654.0, 2200000.0, 20e-12, 1e-12 },
        { 415232.0, 475000.0, 500e-12, 180e-12 },
    };
    constexpr double postSecondRb = 100000.0, postSecondC3 = 47e-9;

    // Master with the bold switch: the switch chooses the series resistor Rx.
    constexpr double masterC = 47e-9, masterR1 = 47000.0, masterPot = 100000.0;
    // With the bold switch on (any nonzero mode), 122k is in series; with it off, 197k.
    constexpr double masterRxBold = 122000.0, masterRxNormal = 197000.0;
    // The start and slope given to stagenet::masterLevel for the numerator factor k in masterBold.
    constexpr double masterLevelStart = 1.6, masterLevelSlope = 1.2;

    constexpr double postFourthC1 = 47e-9, postFourthC2 = 250e-12, postFourthR2 = 22000.0;
    // postFourthTube uses 2.2k on channel 2 and 8.2k on every other channel.
    constexpr double postFourthRBright = 2200.0, postFourthR = 8200.0;

    constexpr double presencePot = 250000.0;
} // namespace

void preFirstTube (double* den, double* num) noexcept
{
    fixed ({ 1.12e-05, 2.5807692896e-07, 7.1646530276e-11 },
           { 4.825e-06, 6.3236333235e-08, 4.2238532114e-11 }, den, num);
}

void preSecondTube (double* den, double* num) noexcept
{
    fixed ({ 19400.0, 235.0 }, { 9000.0, 211.5 }, den, num);
}

void preFourthTube (double* den, double* num) noexcept
{
    fixed ({ 15800.0, 150.8 }, { 10000.0, 150.8 }, den, num);
}

void sendLevel (double* den, double* num) noexcept
{
    fixed ({ 35500.0, 2550.0 }, { 0.0, 50.0 }, den, num);
}

void output (double* den, double* num) noexcept
{
    fixed ({ 1.0, 0.8976 }, { 0.0, 0.068 }, den, num);
}

void prePhaseInverter (double* den, double* num) noexcept
{
    fixed ({ 1.0, 0.013898334, 2.09590236707e-06, 1.58977489833e-11 }, { 0.0, 0.00706, 1.09375638e-06, 0.0 },
           den, num);
}

void postPresence (double* den, double* num) noexcept
{
    fixed ({ 1.0, 0.01347464176, 1.06677312e-07 }, { 0.0, 0.0087, 0.0 }, den, num);
}

// The treble knob splits its pot through t81 into upper and lower legs, the bass and mid knobs
// scale theirs through t361 and t81, and stagenet::TS turns the parts into den and num.
void toneStack (float low, float mid, float high, double* den, double* num) noexcept
{
    const auto treble = taper::split (treblePot, taper::t81 (high));
    stagenet::ToneStackParts parts{ toneC1,
                                    toneC2,
                                    toneC3,
                                    toneR4,
                                    treble.upper,
                                    treble.lower,
                                    bassPot * (double) taper::t361 (low),
                                    midPot * (double) taper::t81 (mid) };
    stagenet::TS (parts, den, num);
}

void gain (int channel, float gainValue, double* den, double* num) noexcept
{
    // The pot split follows the t16 taper, and each leg gets gainPotEnd added before use.
    const auto pot = taper::split (gainPot, taper::t16 (gainValue));
    const double Ra = pot.upper + gainPotEnd, Rb = pot.lower + gainPotEnd;
    const double Cb = gainCb, R1 = gainR1;
    // Channel 2 uses the 178 pF Cs and no shunt, so each coefficient is a product of the pot legs,
    // Cb, Cs and R1 alone.
    if (channel == 2)
    {
        const double Cs = gainCsBright;
        num[0] = Ra;
        num[1] = Cb * Ra * Rb;
        num[2] = 0.0;
        den[0] = Ra + Rb;
        den[1] = Cs * R1 * (Ra + Rb) + (Cb + Cs) * Ra * Rb;
        den[2] = Cb * Cs * R1 * Ra * Rb;
    }
    else
    {
        // Dividing every term here by R and letting R grow gives back the channel-2 formulas, with
        // this branch's Cs; the shunt adds the extra Ra*Rb and Cs*R1 paths.
        const double Cs = gainCs, R = gainShunt;
        num[0] = R * Ra;
        num[1] = Cb * R * Ra * Rb;
        num[2] = 0.0;
        den[0] = R * (Ra + Rb) + Ra * Rb;
        den[1] = Cs * R1 * R * (Ra + Rb) + (Cb * R + Cs * R + Cs * R1) * Ra * Rb;
        den[2] = Cb * Cs * R1 * R * Ra * Rb;
    }
}

void postSecondTube (int channel, double* den, double* num) noexcept
{
    // Channels 0 and 1 select their rows; 2, or a value such as -1 or 5, selects row 2, so the
    // three-row table is never indexed outside its bounds.
    const auto& p = postSecondTubeParts[channel == 0 ? 0 : (channel == 1 ? 1 : 2)];
    // Ra, Rc, C1 and C2 come from the channel's row, while Rb and C3 are shared by every channel.
    const double Ra = p.Ra, Rb = postSecondRb, Rc = p.Rc, C1 = p.C1, C2 = p.C2, C3 = postSecondC3;
    num[0] = 0.0;
    num[1] = C3 * Ra * Rb;
    num[2] = C1 * C3 * Ra * Rb * Rc;
    den[0] = Ra + Rb + Rc;
    den[1] = C1 * Rc * (Ra + Rb) + C2 * Ra * (Rb + Rc) + C3 * Rb * (Ra + Rc);
    den[2] = (C1 * C2 + C1 * C3 + C2 * C3) * Ra * Rb * Rc;
}

void masterBold (int mode, float master, double* den, double* num) noexcept
{
    const double C = masterC, R1 = masterR1;
    // Rv is the tapered share of the 100k master pot. For example, when Rv is 0, num[1] is 0 and
    // den[0] is just R1 = 47k.
    const double Rv = masterPot * (double) taper::t81 (master);
    const double Rx = mode != 0 ? masterRxBold : masterRxNormal;
    // k scales only the numerator, so the level law changes gain without moving the denominator.
    const double k = stagenet::masterLevel (master, masterLevelStart, masterLevelSlope);
    num[0] = 0.0;
    num[1] = C * R1 * Rv * k;
    den[0] = R1 + Rv;
    den[1] = C * (R1 * Rx + R1 * Rv + Rx * Rv);
}

void postFourthTube (int channel, double* den, double* num) noexcept
{
    const double C1 = postFourthC1, C2 = postFourthC2, R2 = postFourthR2;
    const double R = channel == 2 ? postFourthRBright : postFourthR;
    num[0] = 0.0;
    num[1] = C1 * R;
    num[2] = 0.0;
    den[0] = 1.0;
    den[1] = C1 * R + C1 * R2 + C2 * R;
    den[2] = C1 * C2 * R2 * R;
}

// fixed resets den and num first, so the Rp terms below add to fresh values and never pile up
// across calls.
void presenceForPot (double Rp, double* den, double* num) noexcept
{
    // Numerator fixed, denominator linear in the pot's resistance.
    fixed ({ 26800.0, 193.27307, 0.0341236630025, 1.009490307375e-06, 1.027908189e-12 },
           { 0.0, 10.56, 0.003486054, 1.490356395e-07, 2.3646546e-13 }, den, num);
    // For example, with the full 250k pot, den[1] = 193.27307 + 0.00268 x 250000 = 863.27307.
    // den[0] and every numerator value stay as copied.
    den[1] += 0.00268 * Rp;
    den[2] += 1.119307e-06 * Rp;
    den[3] += 1.0389536025e-10 * Rp;
    den[4] += 1.6839207e-16 * Rp;
}

void presence (float presenceValue, double* den, double* num) noexcept
{
    // The 250k presence pot is scaled by the t81 taper of the knob before the network is built.
    presenceForPot (presencePot * (double) taper::t81 (presenceValue), den, num);
}
} // namespace mbmvc1

// Each update passes the stage, a builder from mbmvc1 and the settings the stage currently holds
// to installNetwork.
void MBMVC1ToneStackStage::update()
{
    installNetwork (*this, mbmvc1::toneStack, low, mid, high);
}

void MBMVC1GainStage::update()
{
    installNetwork (*this, mbmvc1::gain, channel, gain);
}

void MBMVC1PostSecondTubeStage::update()
{
    installNetwork (*this, mbmvc1::postSecondTube, channel);
}

void MBMVC1MasterBoldStage::update()
{
    installNetwork (*this, mbmvc1::masterBold, mode, master);
}

void MBMVC1PostFourthTubeStage::update()
{
    installNetwork (*this, mbmvc1::postFourthTube, channel);
}

// Presence depends on its knob alone, which matches presenceTakesChannel being false in the power
// amp's stage list.
void MBMVC1PresenceStage::update()
{
    installNetwork (*this, mbmvc1::presence, presence);
}
