// SPDX-License-Identifier: GPL-3.0-or-later
// Writes one of the embedded tube or transformer tables, solved from the circuit models:
//   cellaro_tubetables <output file> PreampTubeTables1|2|3|PowerTubeTables|TransformerTables
// and, by hand, refits the circuits' supply and resistor values to the targets:
//   cellaro_tubetables --fit
// Deterministic: the same build writes the same bytes. Exits non-zero when a table fails its
// own checks.

#include "PrincipalComponents.h"

#include "amps/common/tubes/TransformerCurve.h"
#include "amps/common/tubes/TubeCircuitModels.h"
#include "resources/TubeTableLayout.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace tubetables;

namespace
{
// Largest reconstruction error accepted from the two-component packing, in volts.
constexpr double maxPackingError = 1.0e-4;

// Holds one solved grid for the stage output, and one cathode-state grid per table rate.
struct Surfaces
{
    std::vector<double> output;             // one grid, the same at every rate
    std::vector<std::vector<double>> state; // one grid per rate
};

// Both axes are sampled: the input (grid) voltage i and the cathode state j on the set's axis.
// Points are stored input-major at i * preampStatePoints + j. The plate solve depends only on the
// point, so the output is rate-free. The next cathode state depends on the rate, so it is computed
// once per rate.
Surfaces solvePreampSurfaces (const tubemodel::PreampStage& stage, const StateAxis& axis)
{
    Surfaces s;
    s.output.resize ((size_t) preampComponentSize);
    s.state.assign ((size_t) numRates, std::vector<double> ((size_t) preampComponentSize));
    for (int i = 0; i < preampInputPoints; ++i)
    {
        const double grid = tubemodel::axisValue (preampInputMin, preampInputMax, preampInputPoints, i);
        for (int j = 0; j < preampStatePoints; ++j)
        {
            const double cathode = tubemodel::axisValue (axis.min, axis.max, preampStatePoints, j);
            const auto solution = tubemodel::solvePlate (stage, grid, cathode);
            const size_t n = (size_t) (i * preampStatePoints + j);
            s.output[n] = tubemodel::stageOutput (stage, solution.plate);
            for (int r = 0; r < numRates; ++r)
                s.state[(size_t) r][n] =
                    tubemodel::nextCathode (stage, cathode, solution.current, tableRates[r]);
        }
    }
    return s;
}

double meanOf (const std::vector<double>& v)
{
    double sum = 0.0;
    for (double x : v)
        sum += x;
    return sum / (double) v.size();
}

// Appends, in order, the component shapes, preampPadding zeros, the weights and the offsets. This
// order fixes the layout of each half of a preamp set's data.
void appendPart (std::vector<float>& out, const PrincipalComponents& pc)
{
    out.insert (out.end(), pc.components.begin(), pc.components.end());
    out.insert (out.end(), (size_t) preampPadding, 0.0f);
    out.insert (out.end(), pc.weights.begin(), pc.weights.end());
    out.insert (out.end(), pc.offsets.begin(), pc.offsets.end());
}

bool allFinite (const std::vector<float>& v)
{
    for (float x : v)
        if (!std::isfinite (x))
            return false;
    return true;
}

// Truncates any existing file. The result is the stream's state after the write, so a failed open
// or write returns false.
bool writeFile (const char* path, const void* data, size_t bytes)
{
    std::ofstream file (path, std::ios::binary | std::ios::trunc);
    file.write (static_cast<const char*> (data), (std::streamsize) bytes);
    return (bool) file;
}

int writePreampSet (const char* path, int set)
{
    const auto& stage = tubemodel::preampStages[set];
    const auto surfaces = solvePreampSurfaces (stage, preampStateAxes[set]);
    // The output grid is repeated once per rate so the same packer can be used. The Gram matrix is
    // then rank 1: all offsets are equal and only the first component is non-zero.
    const std::vector<std::vector<double>> outputFamily ((size_t) numRates, surfaces.output);
    const auto output = packPrincipalComponents (outputFamily);
    const auto state = packPrincipalComponents (surfaces.state);

    std::vector<float> data;
    data.reserve ((size_t) preampSetSize);
    appendPart (data, output);
    appendPart (data, state);

    // Printed before the checks, so a failing set still reports its offsets and errors.
    std::printf ("preamp set %d: output offset %.3f V, state offset %.3f V, packing error %.2e / %.2e V\n",
                 set + 1, (double) output.offsets[0], (double) state.offsets[0], output.maxError,
                 state.maxError);
    // The rest point must sit well inside the state axis, where the reader has room on both
    // sides for the cathode to move.
    double cathode = 0.0;
    // operatingPoint returns the rest cathode voltage through its reference argument.
    tubemodel::operatingPoint (stage, cathode);
    const auto& axis = preampStateAxes[set];
    // The margin is 15% of the axis on each side. For an axis of 0..10 V, the rest cathode must
    // lie strictly between 1.5 and 8.5 V.
    const double margin = 0.15 * (double) (axis.max - axis.min);
    const bool restInside = cathode > (double) axis.min + margin && cathode < (double) axis.max - margin;
    // Any failed check returns before writing, so nothing is written for a set that fails.
    if (data.size() != (size_t) preampSetSize || !allFinite (data) || output.maxError > maxPackingError
        || state.maxError > maxPackingError || !restInside)
    {
        std::fprintf (stderr, "preamp set %d failed its checks\n", set + 1);
        return 1;
    }
    return writeFile (path, data.data(), data.size() * sizeof (float)) ? 0 : 1;
}

// Lays out two curves of powerTablePoints values each: the phase inverter first, then the power
// tube. Each is sampled evenly over its own input range.
std::vector<float> powerTables()
{
    std::vector<float> data;
    data.reserve ((size_t) powerTablesSize);
    for (int i = 0; i < powerTablePoints; ++i)
        data.push_back ((float) tubemodel::phaseInverterOutput (
            tubemodel::phaseInverter,
            tubemodel::axisValue (phaseInverterMin, phaseInverterMax, powerTablePoints, i)));
    for (int i = 0; i < powerTablePoints; ++i)
        data.push_back ((float) tubemodel::powerTubeOutput (
            tubemodel::powerTube, tubemodel::axisValue (powerTubeMin, powerTubeMax, powerTablePoints, i)));
    return data;
}

int writePowerTables (const char* path)
{
    const auto data = powerTables();
    // The middle two values are the last point of the phase-inverter curve and the first point of
    // the power-tube curve.
    std::printf ("power tables: phase inverter %.2f .. %.2f V, power tube %.3f .. %.3f V\n",
                 (double) data.front(), (double) data[(size_t) powerTablePoints - 1],
                 (double) data[(size_t) powerTablePoints], (double) data.back());
    if (data.size() != (size_t) powerTablesSize || !allFinite (data))
        return 1;
    // Both curves fall monotonically; the phase inverter's is odd about its centre point, so
    // the two cells the signal lives in read as one straight line.
    const int last = powerTablePoints - 1;
    // Adjacent equal values pass; only a rise fails.
    for (int i = 1; i < powerTablePoints; ++i)
        if (data[(size_t) i] > data[(size_t) i - 1]
            || data[(size_t) (powerTablePoints + i)] > data[(size_t) (powerTablePoints + i - 1)])
        {
            std::fprintf (stderr, "power tables do not fall monotonically\n");
            return 1;
        }
    // Checks that data[i] ≈ −data[last − i] within 1e-3. With an odd number of points, the centre
    // value must also be within 1e-3 of zero.
    for (int i = 0; i <= last; ++i)
        if (std::abs (data[(size_t) i] + data[(size_t) (last - i)]) > 1.0e-3f)
        {
            std::fprintf (stderr, "phase inverter table is not odd about its centre\n");
            return 1;
        }
    return writeFile (path, data.data(), data.size() * sizeof (float)) ? 0 : 1;
}

// One curve of transformerTablePoints values per rate, stored consecutively. Unlike the other
// tables, it is written as doubles.
int writeTransformerTables (const char* path)
{
    std::vector<double> data ((size_t) transformerTablesSize);
    for (int r = 0; r < numRates; ++r)
        transformer::buildCurve (tableRates[r], transformer::listedScales[r],
                                 data.data() + (size_t) r * (size_t) transformerTablePoints);
    for (double x : data)
        if (!std::isfinite (x))
            return 1;
    // Prints the last point of the first rate's curve and the last point of the whole table.
    std::printf ("transformer tables: %.4f at 44.1 kHz, %.4f at 384 kHz\n",
                 data[(size_t) transformerTablePoints - 1], data.back());
    return writeFile (path, data.data(), data.size() * sizeof (double)) ? 0 : 1;
}

//==============================================================================
// Secant search for the value x where f(x) = target, f smooth and monotone near x0..x1.
template <typename F>
double secant (F&& f, double target, double x0, double x1)
{
    // Returns the latest estimate after 30 steps even if |f − target| is still above 1e-9. The
    // caller gets no sign of non-convergence.
    double f0 = f (x0) - target, f1 = f (x1) - target;
    for (int i = 0; i < 30 && std::abs (f1) > 1.0e-9; ++i)
    {
        const double x2 = x1 - f1 * (x1 - x0) / (f1 - f0);
        x0 = x1;
        f0 = f1;
        x1 = x2;
        f1 = f (x1) - target;
    }
    return x1;
}

// Prints the fitted values for copying into the models by hand. It writes no file and always
// returns 0.
int fit()
{
    for (int set = 0; set < numPreampSets; ++set)
    {
        auto stage = tubemodel::preampStages[set];
        // The lambda sets stage.supply, which is captured by reference, and solves the full output
        // grid at each evaluation. The search starts at twice the target mean plate and 10 V above
        // that; a target of 150 V starts at 300 and 310 V.
        const double supply = secant (
            [&] (double v)
            {
                stage.supply = v;
                return meanOf (solvePreampSurfaces (stage, preampStateAxes[set]).output);
            },
            stage.targetMeanPlate, 2.0 * stage.targetMeanPlate, 2.0 * stage.targetMeanPlate + 10.0);
        // Reassigned because the lambda left stage.supply at the last value tried, not necessarily
        // the returned one.
        stage.supply = supply;
        double cathode = 0.0;
        // Grid input −0.01 minus +0.01 over 0.02 V gives a central-difference slope. For a stage
        // whose plate falls as the grid rises, that slope is positive. Here the cathode is held at
        // its rest value.
        const auto rest = tubemodel::operatingPoint (stage, cathode);
        // Gain above the bypass capacitor's corner: the state holds still.
        const double gain = stage.coupling
                            * (tubemodel::solvePlate (stage, -0.01, cathode).plate
                               - tubemodel::solvePlate (stage, 0.01, cathode).plate)
                            / 0.02;
        // Gain below the corner: the state follows the grid.
        auto settled = [&] (double grid)
        {
            double k = 0.0;
            // A fresh k for each call lets operatingPoint settle the cathode at the given grid
            // voltage.
            return tubemodel::operatingPoint (stage, k, grid).plate;
        };
        const double lowGain = stage.coupling * (settled (-0.01) - settled (0.01)) / 0.02;
        std::printf ("preamp set %d: supply %.10f V (rest: plate %.3f V, cathode %.4f V, %.4f mA; gain %.1f, "
                     "below the bypass %.1f)\n",
                     set + 1, supply, rest.plate, cathode, rest.current * 1.0e3, gain, lowGain);
    }

    // The phase inverter's gain over the table's two cells around its rest point.
    const double cell = (double) (phaseInverterMax - phaseInverterMin) / (double) (powerTablePoints - 1);
    // The drive is fitted so that the slope across ±cell, one table step either side of zero,
    // equals the target gain. The search starts at 8 and 12.
    auto inverter = tubemodel::phaseInverter;
    const double drive = secant (
        [&] (double k)
        {
            inverter.drive = k;
            return (tubemodel::phaseInverterOutput (inverter, -cell)
                    - tubemodel::phaseInverterOutput (inverter, cell))
                   / (2.0 * cell);
        },
        tubemodel::phaseInverterTargetGain, 8.0, 12.0);
    std::printf ("phase inverter: drive %.10f\n", drive);

    auto power = tubemodel::powerTube;
    // The load is fitted so that the rest plate voltage is the given fraction of the supply. The
    // search starts at ±50% of the current load.
    const double load = secant (
        [&] (double r)
        {
            power.load = r;
            return tubemodel::powerTubePlate (power, tubemodel::powerTubeRestGrid) / power.supply;
        },
        tubemodel::powerTubeRestFraction, 0.5 * power.load, 1.5 * power.load);
    std::printf ("power tube: load %.10f ohm\n", load);

    // The foot's join: where the current it sums up meets the tube's own.
    power.load = load;
    // Solves for the j where the foot's grid drive, taken just below j, equals the pentode's own
    // drive. The search starts 15 V and 5 V below the rest grid voltage.
    const double join = secant (
        [&] (double j)
        {
            power.join = j;
            return tubemodel::powerTubeGridDrive (power, j - 1.0e-9)
                   - tubemodel::pentodeGridDrive (power.tube, j, power.screen);
        },
        0.0, tubemodel::powerTubeRestGrid - 15.0, tubemodel::powerTubeRestGrid - 5.0);
    std::printf ("power tube: foot joins at %.10f V\n", join);
    return 0;
}
} // namespace

// Exit codes: 2 for a usage error or an unknown table name, 1 for a failed check or write, 0
// otherwise. Table names PreampTubeTables1 to numPreampSets map to set indices 0 upwards.
int main (int argc, char** argv)
{
    if (argc == 2 && std::strcmp (argv[1], "--fit") == 0)
        return fit();

    if (argc != 3)
    {
        std::fprintf (stderr, "usage: %s <output> <table name> | --fit\n", argv[0]);
        return 2;
    }

    const std::string part = argv[2];
    for (int set = 0; set < numPreampSets; ++set)
        if (part == "PreampTubeTables" + std::to_string (set + 1))
            return writePreampSet (argv[1], set);
    if (part == "PowerTubeTables")
        return writePowerTables (argv[1]);
    if (part == "TransformerTables")
        return writeTransformerTables (argv[1]);

    std::fprintf (stderr, "unknown table %s\n", part.c_str());
    return 2;
}
