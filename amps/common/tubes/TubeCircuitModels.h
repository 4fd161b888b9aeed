// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "resources/TubeTableLayout.h"

#include <algorithm>
#include <cmath>

// The tube circuits behind the embedded tube tables, from Koren's phenomenological triode
// and pentode equations. Header-only plain C++: the table generator builds the tables with
// it and the tests check the tables against it.
namespace tubemodel
{
struct TriodeConstants
{
    double mu, ex, kg1, kp, kvb;
};
struct PentodeConstants
{
    double mu, ex, kg1, kp, kvb;
};

// Koren's published fits for a 12AX7 and a 12AT7.
constexpr TriodeConstants triode12AX7{ 100.0, 1.4, 1060.0, 600.0, 300.0 };
constexpr TriodeConstants triode12AT7{ 60.0, 1.35, 460.0, 300.0, 300.0 };

/** log(1 + e^z) without overflow. */
inline double softplus (double z) noexcept
{
    return z > 30.0 ? z + std::log1p (std::exp (-z)) : std::log1p (std::exp (z));
}

/** Plate current (A) of a triode at grid-cathode and plate-cathode voltages. */
inline double triodePlateCurrent (const TriodeConstants& t, double vgk, double vpk) noexcept
{
    if (!(vpk > 0.0))
        return 0.0;
    const double e1 = vpk / t.kp * softplus (t.kp * (1.0 / t.mu + vgk / std::sqrt (t.kvb + vpk * vpk)));
    return e1 > 0.0 ? 2.0 * std::pow (e1, t.ex) / t.kg1 : 0.0;
}

/** The grid's part of a pentode's plate current (A per radian of the plate's arc tangent
    term) with its screen at vg2k: the current is this times atan (vpk / kvb). */
inline double pentodeGridDrive (const PentodeConstants& p, double vgk, double vg2k) noexcept
{
    const double e1 = vg2k / p.kp * softplus (p.kp * (1.0 / p.mu + vgk / vg2k));
    return e1 > 0.0 ? 2.0 * std::pow (e1, p.ex) / p.kg1 : 0.0;
}

/** d pentodeGridDrive / d vgk. */
inline double pentodeGridDriveSlope (const PentodeConstants& p, double vgk, double vg2k) noexcept
{
    const double z = p.kp * (1.0 / p.mu + vgk / vg2k);
    const double e1 = vg2k / p.kp * softplus (z);
    return e1 > 0.0 ? 2.0 * p.ex * std::pow (e1, p.ex - 1.0) / p.kg1 / (1.0 + std::exp (-z)) : 0.0;
}

/** Plate current (A) of a pentode or beam tetrode with its screen at vg2k. */
inline double pentodePlateCurrent (const PentodeConstants& p, double vgk, double vg2k, double vpk) noexcept
{
    if (!(vpk > 0.0))
        return 0.0;
    return pentodeGridDrive (p, vgk, vg2k) * std::atan (vpk / p.kvb);
}

/** Root of an increasing function on [lo, hi] with f(lo) <= 0 <= f(hi), by the Illinois
    variant of regula falsi (bracketing, so it always converges). */
template <typename F>
double solveIncreasing (F&& f, double lo, double hi, double tolerance = 1.0e-11) noexcept
{
    double fLo = f (lo), fHi = f (hi);
    if (fLo >= 0.0)
        return lo;
    if (fHi <= 0.0)
        return hi;
    int side = 0;
    constexpr int maxIterations = 200;
    for (int i = 0; i < maxIterations && hi - lo > tolerance; ++i)
    {
        double x = (lo * fHi - hi * fLo) / (fHi - fLo);
        if (!(x > lo && x < hi))
            x = 0.5 * (lo + hi);
        const double fx = f (x);
        if (fx == 0.0)
            return x;
        if (fx < 0.0)
        {
            lo = x;
            fLo = fx;
            if (side == -1)
                fHi *= 0.5;
            side = -1;
        }
        else
        {
            hi = x;
            fHi = fx;
            if (side == 1)
                fLo *= 0.5;
            side = 1;
        }
    }
    return 0.5 * (lo + hi);
}

//==============================================================================
// Preamp stage: common-cathode triode with plate resistor to the supply and a cathode
// resistor bypassed by a capacitor, in series with an unbypassed part that sets the stage's
// gain (local feedback). Input: grid voltage. State: voltage across the bypassed part.
// Output: the plate voltage as the next stage's coupling passes it on, operating point
// included: its swing about the stage's mean plate voltage times the coupling's step-up
// (1: the plate itself). A step-up lets a stage with more local feedback, and so a straighter
// curve, hand on the same swing.
//
// Per sample the plate is solved against the state of the previous sample (the bypass
// capacitor keeps it nearly still within one sample), and the capacitor is then charged by
// the cathode current minus its resistor's current over one sample period. So the output
// surface is the same at every rate and the next-state surface is affine in 1 / rate, which
// two principal components hold exactly.
struct PreampStage
{
    double supply;            // V, fitted so the mean plate voltage over the grid is the target
    double plateResistor;     // ohm
    double cathodeResistor;   // ohm, the bypassed part
    double cathodeCapacitor;  // F
    double cathodeUnbypassed; // ohm, in series, not bypassed
    double targetMeanPlate;   // V, what the supply was fitted for
    double coupling;          // output volts per volt of plate swing about the mean
    TriodeConstants tube;
};

// Chosen so that each model's first channel stays clean at half gain and its third channel
// breaks up at high gain, with its cathode voltage inside the set's state axis even under
// full drive. Supplies fitted by the generator's --fit mode.
constexpr PreampStage preampStages[tubetables::numPreampSets] = {
    // High-gain stage: large plate resistor, cold bias, bypassed across the audio band.
    { 385.6747020233, 220.0e3, 4.7e3, 10.0e-6, 0.0, 195.5, 1.0, triode12AX7 },
    // Gain stage with a little local feedback.
    { 339.2841812086, 120.0e3, 3.3e3, 6.8e-6, 220.0, 175.3, 1.0, triode12AX7 },
    // Medium-mu stage with strong local feedback, coupled on with a 1:3 step-up: six of them
    // in a row. The feedback straightens each stage's curve and the step-up hands the swing
    // on, so the cascade plays as loud as the other models while its clean channel stays
    // clean, and it clips softly when driven.
    { 395.2383148665, 150.0e3, 3.3e3, 3.9e-6, 6800.0, 213.6, 3.0, triode12AT7 },
};

struct PlateSolution
{
    double plate;   // V
    double current; // A, plate (= cathode) current
};

inline PlateSolution solvePlate (const PreampStage& s, double grid, double cathode) noexcept
{
    if (!(s.supply > cathode))
        return { s.supply, 0.0 };
    // The current through the plate resistor and both cathode resistors.
    const double most = (s.supply - cathode) / (s.plateResistor + s.cathodeUnbypassed);
    const double current = solveIncreasing (
        [&] (double i)
        {
            const double k = cathode + s.cathodeUnbypassed * i;
            return i - triodePlateCurrent (s.tube, grid - k, s.supply - s.plateResistor * i - k);
        },
        0.0, most, 1.0e-15);
    return { s.supply - s.plateResistor * current, current };
}

/** The table's output for a plate voltage: the plate's swing about the mean plate voltage
    through the coupling. */
inline double stageOutput (const PreampStage& s, double plate) noexcept
{
    return s.targetMeanPlate + s.coupling * (plate - s.targetMeanPlate);
}

/** Cathode voltage one sample period later. */
inline double nextCathode (const PreampStage& s, double cathode, double current, double rate) noexcept
{
    return cathode + (current - cathode / s.cathodeResistor) / (s.cathodeCapacitor * rate);
}

/** The quiescent point for a steady grid voltage (0 V: the rest point): the bypassed
    resistor's current equals the plate current. */
inline PlateSolution operatingPoint (const PreampStage& s, double& cathode, double grid = 0.0) noexcept
{
    cathode = solveIncreasing (
        [&] (double vk) { return vk / s.cathodeResistor - solvePlate (s, grid, vk).current; }, 0.0, s.supply);
    return solvePlate (s, grid, cathode);
}

//==============================================================================
// Phase inverter: a long-tailed pair of triodes, each plate through its own resistor to the
// supply, the cathodes joined on a constant-current tail. The power amp's signal reaches the
// first grid through the gain ahead of the pair (drive, grid volts per volt of signal); the
// second grid is the pair's reference. The plates drive the output grids through an
// interstage transformer that steps the plate-to-plate swing up, centre-tapped at the bias
// supply; the table is the first output grid's drive over the signal. It falls from
// +interstage x tail current x plate resistor to the negative of that, odd about zero, where
// the two triodes share the tail current: the rest point carries no bend.
struct PhaseInverter
{
    double supply;        // V
    double plateResistor; // ohm, each side
    double tailCurrent;   // A
    double interstage;    // output grid volts per volt of plate-to-plate swing
    double drive;         // grid volts per volt of the power amp's signal
    double gridLimit;     // V: beyond this differential drive the grids conduct and hold it
    TriodeConstants tube;
};
// The drive is fitted by the generator's --fit mode (phaseInverterTargetGain).
constexpr PhaseInverter phaseInverter{ 450.0, 100.0e3, 4.0e-3, 2.8, 16.2353269531, 20.0, triode12AX7 };
// Output grid volts per volt of signal across the table's two cells around the rest point.
// The power amp's signal stays inside them, where the table reads as a straight line, and
// drives the output grids over tens of volts, to clipping when the master is up.
constexpr double phaseInverterTargetGain = 3000.0;

/** Plate current of a triode whose plate is fed through r from the supply. */
inline double loadedTriodeCurrent (const TriodeConstants& t, double supply, double r, double grid,
                                   double cathode) noexcept
{
    const double most = supply > cathode ? (supply - cathode) / r : 0.0;
    return solveIncreasing ([&] (double i)
                            { return i - triodePlateCurrent (t, grid - cathode, supply - r * i - cathode); },
                            0.0, most, 1.0e-15);
}

/** The first plate's voltage for a signal (before the interstage transformer). */
inline double phaseInverterPlate (const PhaseInverter& p, double signal) noexcept
{
    const double d = p.gridLimit * std::tanh (p.drive * signal / p.gridLimit);
    const double g1 = 0.5 * d, g2 = -0.5 * d;
    auto current = [&] (double grid, double cathode)
    { return loadedTriodeCurrent (p.tube, p.supply, p.plateResistor, grid, cathode); };
    // The cathodes sit where the two plate currents add up to the tail current.
    const double cathode =
        solveIncreasing ([&] (double k) { return p.tailCurrent - current (g1, k) - current (g2, k); },
                         std::min (g1, g2) - 100.0, std::max (g1, g2) + 20.0, 1.0e-12);
    return p.supply - p.plateResistor * current (g1, cathode);
}

/** The table value: the first output grid's drive. The plates' voltages add up to twice
    their rest voltage, so the plate-to-plate swing is twice the first plate's. */
inline double phaseInverterOutput (const PhaseInverter& p, double signal) noexcept
{
    const double rest = p.supply - 0.5 * p.plateResistor * p.tailCurrent;
    return 2.0 * p.interstage * (phaseInverterPlate (p, signal) - rest);
}

//==============================================================================
// Output stage: a push-pull pair of beam tetrodes, screens at the supply, each plate on a
// resistive load line. The table gives one tube's plate voltage referred to the output
// transformer's secondary (times the turns ratio), so the pair's difference is the
// secondary voltage and the turns ratio sets the amplifier's output level.
//
// The tube is Koren's beam tetrode with a low screen amplification factor, whose own
// cut-off is soft (its slope fades over tens of volts towards -90 V at the 450 V screen).
// Below a join point, just under the rest point of a quarter bias, its grid drive is
// replaced by a foot: the slope holds the value it has at the join down to a few volts
// above a hard cut-off and falls over a few volts (a square-law foot) to a small remainder,
// which fades out further down. So the coldest bias (-91 V at -40 V bias, rest -51 V) keeps
// most of the gain of the rest point, while a quiet note crosses from one tube to the other
// through the foot (crossover distortion, odd harmonics), and the remainder keeps the tube
// conducting at -94 V (the coldest presence as well). The join is fitted so the foot
// carries the curve's current there: above it the curve, the rest point and the hot side
// are the tube's own. The load line puts the plate at 60 % of the supply at rest; the knee
// then lies some 55 V above the rest point, which the grids reach when the master is up.
struct PowerTube
{
    double supply, screen, load;
    double turns; // secondary over primary
    PentodeConstants tube;
    double cutoff;       // V, where the foot's current starts
    double footSoftness; // V, how gradually it starts
    double footWidth;    // V, from the cut-off to the full slope
    double join;         // V, above it the tube's own curve
    double tailCutoff;   // V, where the remainder below the foot starts
    double tailShare;    // part of the full slope that the remainder carries
};
constexpr PentodeConstants lowMuBeamTetrode{ 5.0, 1.35, 5840.0, 20.0, 12.0 };
// The load (powerTubeRestFraction) and the join are fitted by the generator's --fit mode.
constexpr PowerTube powerTube{ 450.0, 450.0,          2169.9567356825, 0.013, lowMuBeamTetrode, -94.5, 1.0,
                               3.0,   -71.3701843527, -150.0,          0.12 };
constexpr double powerTubeRestGrid = -51.0;
constexpr double powerTubeRestFraction = 0.6; // plate voltage at the rest grid / supply

/** The foot's slope over the full slope (0 .. 1) at a grid voltage: the foot proper and
    the remainder below it. */
inline double powerTubeFootShape (const PowerTube& p, double grid) noexcept
{
    auto rise = [&p, grid] (double from)
    {
        const double f = p.footSoftness * softplus ((grid - from) / p.footSoftness) / p.footWidth;
        return f / std::sqrt (std::sqrt (1.0 + f * f * f * f)); // min (1, f), rounded
    };
    return (1.0 - p.tailShare) * rise (p.cutoff) + p.tailShare * rise (p.tailCutoff);
}

/** The grid's part of the plate current (pentodeGridDrive) with the foot below the join:
    the foot's slope summed up from well below the cut-off (Simpson's rule on a fixed fine
    step). */
inline double powerTubeGridDrive (const PowerTube& p, double grid) noexcept
{
    if (grid >= p.join)
        return pentodeGridDrive (p.tube, grid, p.screen);
    const double from = p.tailCutoff - 40.0 * p.footSoftness;
    if (!(grid > from))
        return 0.0;
    constexpr double step = 0.01;
    const int n = 2 * std::max (1, (int) std::ceil ((grid - from) / (2.0 * step)));
    const double h = (grid - from) / (double) n;
    double sum = powerTubeFootShape (p, from) + powerTubeFootShape (p, grid);
    for (int i = 1; i < n; ++i)
        sum += (i % 2 == 1 ? 4.0 : 2.0) * powerTubeFootShape (p, from + h * (double) i);
    return pentodeGridDriveSlope (p.tube, p.join, p.screen) * sum * h / 3.0;
}

inline double powerTubePlate (const PowerTube& p, double grid) noexcept
{
    const double drive = powerTubeGridDrive (p, grid);
    return solveIncreasing (
        [&] (double vp)
        { return vp - p.supply + p.load * drive * std::atan (std::max (0.0, vp) / p.tube.kvb); },
        0.0, p.supply);
}

/** The table value: the plate voltage as seen at the secondary. */
inline double powerTubeOutput (const PowerTube& p, double grid) noexcept
{
    return p.turns * powerTubePlate (p, grid);
}

/** Grid voltage of point i of an n-point axis from lo to hi. */
inline double axisValue (double lo, double hi, int n, int i) noexcept
{
    return lo + (hi - lo) * (double) i / (double) (n - 1);
}
} // namespace tubemodel
