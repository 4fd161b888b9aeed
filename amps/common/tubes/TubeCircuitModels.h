#pragma once

#include "resources/TubeTableLayout.h"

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

// Koren's published fits for a 12AX7 and a 6L6GC.
constexpr TriodeConstants triode12AX7{ 100.0, 1.4, 1060.0, 600.0, 300.0 };
constexpr PentodeConstants beamTetrode6L6{ 8.7, 1.35, 1460.0, 48.0, 12.0 };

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

/** Plate current (A) of a pentode or beam tetrode with its screen at vg2k. */
inline double pentodePlateCurrent (const PentodeConstants& p, double vgk, double vg2k, double vpk) noexcept
{
    if (!(vpk > 0.0))
        return 0.0;
    const double e1 = vg2k / p.kp * softplus (p.kp * (1.0 / p.mu + vgk / vg2k));
    return e1 > 0.0 ? 2.0 * std::pow (e1, p.ex) / p.kg1 * std::atan (vpk / p.kvb) : 0.0;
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
// resistor bypassed by a capacitor. Input: grid voltage. State: cathode voltage.
// Output: plate voltage, operating point included.
//
// Per sample the plate is solved against the cathode voltage of the previous sample (the
// bypass capacitor keeps the cathode nearly still within one sample), and the capacitor
// is then charged by the cathode current minus the resistor current over one sample
// period. So the output surface is the same at every rate and the next-state surface is
// affine in 1 / rate, which two principal components hold exactly.
struct PreampStage
{
    double supply;           // V, fitted so the mean plate voltage over the grid is the target
    double plateResistor;    // ohm
    double cathodeResistor;  // ohm
    double cathodeCapacitor; // F
    double targetMeanPlate;  // V, what the supply was fitted for
    TriodeConstants tube;
};

// Supplies fitted by the generator's --fit mode.
constexpr PreampStage preampStages[tubetables::numPreampSets] = {
    // Fully bypassed gain stage.
    { 384.7348996739, 100.0e3, 1.5e3, 22.0e-6, 195.5, triode12AX7 },
    // Bright stage: larger cathode resistor, small bypass capacitor.
    { 340.0440927898, 100.0e3, 3.3e3, 0.68e-6, 175.3, triode12AX7 },
    // Partly bypassed stage.
    { 419.5908617090, 100.0e3, 1.8e3, 1.0e-6, 213.6, triode12AX7 },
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
    const double vgk = grid - cathode;
    const double plate = solveIncreasing (
        [&] (double vp)
        { return vp - s.supply + s.plateResistor * triodePlateCurrent (s.tube, vgk, vp - cathode); },
        cathode, s.supply);
    return { plate, (s.supply - plate) / s.plateResistor };
}

/** Cathode voltage one sample period later. */
inline double nextCathode (const PreampStage& s, double cathode, double current, double rate) noexcept
{
    return cathode + (current - cathode / s.cathodeResistor) / (s.cathodeCapacitor * rate);
}

/** The quiescent point with the grid at 0 V: cathode resistor current = plate current. */
inline PlateSolution operatingPoint (const PreampStage& s, double& cathode) noexcept
{
    cathode = solveIncreasing (
        [&] (double vk) { return vk / s.cathodeResistor - solvePlate (s, 0.0, vk).current; }, 0.0, s.supply);
    return solvePlate (s, 0.0, cathode);
}

//==============================================================================
// Phase inverter: a triode with plate resistor and unbypassed cathode resistor, plate
// voltage over the grid voltage. Cut off it sits at the supply; driven hard the plate
// falls to the cathode's voltage (about 8 V).
struct PhaseInverter
{
    double supply, plateResistor, cathodeResistor;
    TriodeConstants tube;
};
constexpr PhaseInverter phaseInverter{ 410.0, 100.0e3, 1951.5946433030, triode12AX7 };
constexpr double phaseInverterTargetLow = 8.0; // V at +200 V on the grid

inline double phaseInverterPlate (const PhaseInverter& p, double grid) noexcept
{
    const double maxCurrent = p.supply / (p.plateResistor + p.cathodeResistor);
    const double current = solveIncreasing (
        [&] (double i)
        {
            return i
                   - triodePlateCurrent (p.tube, grid - p.cathodeResistor * i,
                                         p.supply - (p.plateResistor + p.cathodeResistor) * i);
        },
        0.0, maxCurrent, 1.0e-15);
    return p.supply - p.plateResistor * current;
}

// Power tube on a resistive load line, screen at the supply: plate voltage over the grid
// voltage, from the supply (cut off) down to about 1.8 V (driven to the knee).
struct PowerTube
{
    double supply, screen, load;
    PentodeConstants tube;
};
constexpr PowerTube powerTube{ 448.0, 448.0, 435.4183333302, beamTetrode6L6 };
constexpr double powerTubeTargetLow = 1.8; // V at +500 V on the grid

inline double powerTubePlate (const PowerTube& p, double grid) noexcept
{
    return solveIncreasing (
        [&] (double vp) { return vp - p.supply + p.load * pentodePlateCurrent (p.tube, grid, p.screen, vp); },
        0.0, p.supply);
}

/** Grid voltage of point i of an n-point axis from lo to hi. */
inline double axisValue (double lo, double hi, int n, int i) noexcept
{
    return lo + (hi - lo) * (double) i / (double) (n - 1);
}
} // namespace tubemodel
