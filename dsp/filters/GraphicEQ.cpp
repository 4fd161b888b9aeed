// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/filters/GraphicEQ.h"

#include "dsp/common/FusedArithmetic.h"

#include <cmath>

namespace
{
// One band's series resistance (ohms), capacitance (farads) and inductance (henries), copied into
// its GEQPeak by the constructor.
struct BandComponents
{
    double resistance, capacitance, inductance;
};

// Series R, C, L per band: resonances at about 88, 372, 723, 1576 and 4823 Hz.
constexpr BandComponents bandComponents[GraphicEQ::numBands] = {
    { 470.0, 3.3e-6, 1.0 },    { 470.0, 4.7e-7, 0.39 },   { 1000.0, 2.2e-7, 0.22 },
    { 1000.0, 1.5e-7, 0.068 }, { 1000.0, 3.3e-8, 0.033 },
};

// Logistic slider taper: wiper position from 0.001 at level 0 through 0.5 to 0.999.
constexpr double taperSteepness = 6.666999816894531;
// The slope the update() loop actually uses; taperSteepness only sets the curve's end values, low
// and span.
constexpr float taperSlope = 6.667f;
constexpr float wiperSpan = 0.998f;
constexpr float wiperMinimum = 0.001f;
} // namespace

// Gives every band its components, then runs update() so the gains hold real values before the
// first sample. The rate stays 48 kHz until setSampleRate() and another update().
GraphicEQ::GraphicEQ()
{
    for (int i = 0; i < numBands; ++i)
    {
        const auto& part = bandComponents[i];
        bands[i].setComponents (part.resistance, part.capacitance, part.inductance);
    }
    update();
}

void GraphicEQ::setSampleRate (double hz) noexcept
{
    sampleRate = hz;
    for (auto& band : bands)
        band.setSampleRate (hz);
}

// Only stored; the wiper moves at the next update().
void GraphicEQ::setBandLevel (int band, float level) noexcept
{
    if (band >= 0 && band < numBands)
        levels[band] = level;
}

// Drops any stepped run without replaying it, so the next stepped span starts again from the
// zeroed states.
void GraphicEQ::clearState() noexcept
{
    for (auto& band : bands)
        band.clearState();
    inSteps = false;
}

void GraphicEQ::update()
{
    const float low = (float) (1.0 / (std::exp (taperSteepness) + 1.0));
    const float span = (float) (1.0 / (std::exp (-taperSteepness) + 1.0)) - low;

    for (int i = 0; i < numBands; ++i)
    {
        // Logistic of the level, rescaled so its ends land on wiperMinimum and wiperMinimum +
        // wiperSpan. For example, level 0.5 gives t = 0, s = 0.5 and e ≈ 0.5, so RA = RB ≈ 25
        // kOhm; level 0 gives s = low and e = 0.001.
        const float t = -((levels[i] - 0.5f) * taperSlope * 2.0f);
        const float s = (float) (1.0 / (std::exp ((double) t) + 1.0));
        const float e = (s - low) * wiperSpan / span + wiperMinimum;
        bands[i].setPotSplit ((double) e * potResistance, (1.0 - (double) e) * potResistance);
        bands[i].update();
    }

    double sumA = inputConductance, sumB = outputConductance;
    for (const auto& band : bands)
    {
        sumA += band.getInputGainA();
        sumB += band.getInputGainB();
    }

    inputGain = inputConductance / sumA;
    outputNorm = outputConductance / sumB;
    outputGain = 1.0 / outputNorm;
    for (int i = 0; i < numBands; ++i)
    {
        const auto& band = bands[i];
        // Divided here by sumA or sumB, so each sample's node and output sums need only
        // multiplications.
        capacitorGainA[i] = band.getCapacitorGainA() / sumA;
        inductorGainA[i] = band.getInductorGainA() / sumA;
        capacitorGainB[i] = band.getCapacitorGainB() / sumB;
        inductorGainB[i] = band.getInductorGainB() / sumB;
        capacitorDiff[i] = capacitorGainA[i] - capacitorGainB[i];
        inductorDiff[i] = inductorGainA[i] - inductorGainB[i];
    }

    using twolane::make;
    auto& m = monoLanes;
    // Band 0's pairs hold (node gain, output gain). With its state splatted into both lanes, one
    // multiply gives both of its terms in processSpanMono's (node, y) sum.
    m.capacitorGain0 = make (capacitorGainA[0], capacitorDiff[0]);
    m.inductorGain0 = make (inductorGainA[0], inductorDiff[0]);
    m.capacitorGainA12 = make (capacitorGainA[1], capacitorGainA[2]);
    m.inductorGainA12 = make (inductorGainA[1], inductorGainA[2]);
    m.capacitorDiff12 = make (capacitorDiff[1], capacitorDiff[2]);
    m.inductorDiff12 = make (inductorDiff[1], inductorDiff[2]);
    m.capacitorGainA34 = make (capacitorGainA[3], capacitorGainA[4]);
    m.inductorGainA34 = make (inductorGainA[3], inductorGainA[4]);
    m.capacitorDiff34 = make (capacitorDiff[3], capacitorDiff[4]);
    m.inductorDiff34 = make (inductorDiff[3], inductorDiff[4]);
    // Band 0 runs in both lanes on the same state, so both lanes get its solver.
    m.solver0 = GEQPeak::pack (bands[0].getSolver(), bands[0].getSolver());
    m.solver12 = GEQPeak::pack (bands[1].getSolver(), bands[2].getSolver());
    m.solver34 = GEQPeak::pack (bands[3].getSolver(), bands[4].getSolver());

    // The stepped form gets solveOnce as its one-sample map over the ten states, and it is built
    // again on every update().
    stepped.build (numStates, [this] (const double* states, double in, double* next, double& out)
                   { solveOnce (states, in, next, out); });
}

// The same arithmetic as processMono, but on an explicit state array (capacitor at 2k, inductor at
// 2k + 1). All node and output sums read the old states before any band ticks.
void GraphicEQ::solveOnce (const double* states, double in, double* next, double& out) const noexcept
{
    const double u = inputGain * in;
    double y = u, node = u;
    for (int k = 0; k < numBands; ++k)
    {
        const double b = states[2 * k], a = states[2 * k + 1];
        y += capacitorDiff[k] * b + inductorDiff[k] * a;
        node += capacitorGainA[k] * b + inductorGainA[k] * a;
    }
    for (int k = 0; k < numBands; ++k)
    {
        double b = states[2 * k], a = states[2 * k + 1];
        GEQPeak::tickWith (bands[k].getSolver(), node, b, a);
        next[2 * k] = b;
        next[2 * k + 1] = a;
    }
    out = y * outputGain;
}

bool GraphicEQ::stepsOn() noexcept
{
    return LinearBlockStep::isAvailable() && fusedarithmetic::isOn();
}

// Channel 0's band states seed the left run and channel 1's the right. inSteps then makes
// leaveSteps() fold both runs back into the bands.
void GraphicEQ::startSteps() noexcept
{
    double left[numStates], right[numStates];
    for (int k = 0; k < numBands; ++k)
    {
        left[2 * k] = bands[k].getCapacitorState0();
        left[2 * k + 1] = bands[k].getInductorState0();
        right[2 * k] = bands[k].getCapacitorState1();
        right[2 * k + 1] = bands[k].getInductorState1();
    }
    steppedLeft.start (left, numStates);
    steppedRight.start (right, numStates);
    inSteps = true;
}

void GraphicEQ::finishSteps() noexcept
{
    // A group under way: its inputs so far, solved from where it began.
    double states[2][numStates], next[numStates], out = 0.0;
    const LinearBlockStep::Channel* const channels[2] = { &steppedLeft, &steppedRight };
    for (int ch = 0; ch < 2; ++ch)
    {
        const auto& c = *channels[ch];
        for (int j = 0; j < numStates; ++j)
            states[ch][j] = c.states[j];
        // Replays the inputs taken since the group began, discarding their outputs, so the bands
        // end on the states after the last sample taken.
        for (int i = 0; i < c.taken; ++i)
        {
            solveOnce (states[ch], c.inputs[i], next, out);
            for (int j = 0; j < numStates; ++j)
                states[ch][j] = next[j];
        }
    }
    for (int k = 0; k < numBands; ++k)
        bands[k].setStates (states[0][2 * k], states[1][2 * k], states[0][2 * k + 1], states[1][2 * k + 1]);
    inSteps = false;
}
