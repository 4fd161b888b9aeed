// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/filters/GEQPeak.h"
#include "dsp/filters/LinearBlockStep.h"

// Five-band graphic equaliser modelled on an analog slider equaliser around an ideal
// operational amplifier: the input reaches the positive input through 3.3 kOhm, the output
// returns to the negative input through 3.3 kOhm, and five 50 kOhm sliders lie between the
// two inputs, each wiper grounded through a series R, C, L (one GEQPeak per band). Solved
// per sample by nodal analysis. All levels at 0.5 give unity gain.
class GraphicEQ
{
public:
    static constexpr int numBands = 5;

    GraphicEQ();

    /** Stores the rate (no recomputation; call update() afterwards). */
    void setSampleRate (double hz) noexcept;
    double getSampleRate() const noexcept { return sampleRate; }
    /** Slider position 0..1 of band 0..4; other indices are ignored. */
    void setBandLevel (int band, float level) noexcept;
    float getBandLevel (int band) const noexcept
    {
        return band >= 0 && band < numBands ? levels[band] : 0.0f;
    }

    /** Slider taper and solver coefficients; the band states are kept. */
    void update();
    void clearState() noexcept;
    /** The right channel's states become the left one's. */
    void copyLeftToRight() noexcept
    {
        for (auto& band : bands)
            band.copyLeftToRight();
        steppedRight = steppedLeft;
    }

    inline void processMono (double* sample) noexcept
    {
        leaveSteps();
        const double in = inputGain * *sample;
        double y = in, node = in;
        for (int i = 0; i < numBands; ++i)
        {
            const double b = bands[i].getCapacitorState0();
            const double a = bands[i].getInductorState0();
            y += capacitorDiff[i] * b + inductorDiff[i] * a;
            node += capacitorGainA[i] * b + inductorGainA[i] * a;
        }
        for (auto& band : bands)
            band.tickMono (node);
        *sample = y * outputGain;
    }

    inline void processStereo (double* left, double* right) noexcept
    {
        leaveSteps();
        const double inL = inputGain * *left, inR = inputGain * *right;
        double yL = inL, nodeL = inL, yR = inR, nodeR = inR;
        for (int i = 0; i < numBands; ++i)
        {
            const auto& band = bands[i];
            const double bL = band.getCapacitorState0(), aL = band.getInductorState0();
            const double bR = band.getCapacitorState1(), aR = band.getInductorState1();
            yL += capacitorDiff[i] * bL + inductorDiff[i] * aL;
            nodeL += capacitorGainA[i] * bL + inductorGainA[i] * aL;
            yR += capacitorDiff[i] * bR + inductorDiff[i] * aR;
            nodeR += capacitorGainA[i] * bR + inductorGainA[i] * aR;
        }
        for (auto& band : bands)
            band.tickStereo (nodeL, nodeR);
        *left = yL * outputGain;
        *right = yR * outputGain;
    }

    /** n sample pairs in place, as processStereo on each: the band states stay in
        registers and both channels run side by side in two lanes. */
    void processSpanStereo (double* left, double* right, int n) noexcept
    {
        if (stepsOn())
        {
            enterSteps();
            stepped.processStereo (left, right, n, steppedLeft, steppedRight);
            return;
        }
        leaveSteps();
        using twolane::Lanes;
        using twolane::splat;
        GEQPeak::SolverLanes solver[numBands];
        Lanes b[numBands], a[numBands];
        for (int k = 0; k < numBands; ++k)
        {
            const auto bandSolver = bands[k].getSolver();
            solver[k] = GEQPeak::pack (bandSolver, bandSolver);
            b[k] = twolane::make (bands[k].getCapacitorState0(), bands[k].getCapacitorState1());
            a[k] = twolane::make (bands[k].getInductorState0(), bands[k].getInductorState1());
        }
        for (int i = 0; i < n; ++i)
        {
            const Lanes in = splat (inputGain) * twolane::make (left[i], right[i]);
            Lanes y = in, node = in;
            for (int k = 0; k < numBands; ++k)
            {
                y = y + (splat (capacitorDiff[k]) * b[k] + splat (inductorDiff[k]) * a[k]);
                node = node + (splat (capacitorGainA[k]) * b[k] + splat (inductorGainA[k]) * a[k]);
            }
            for (int k = 0; k < numBands; ++k)
                GEQPeak::tickLanes (solver[k], node, b[k], a[k]);
            const Lanes out = y * splat (outputGain);
            left[i] = twolane::lane0 (out);
            right[i] = twolane::lane1 (out);
        }
        for (int k = 0; k < numBands; ++k)
            bands[k].setStates (twolane::lane0 (b[k]), twolane::lane1 (b[k]), twolane::lane0 (a[k]),
                                twolane::lane1 (a[k]));
    }

    /** n samples in place, as processMono on each; the band states stay in registers. The
        five band ticks are independent, so they run in two lanes: band 0 alone (its state in
        both lanes), bands 1 and 2, bands 3 and 4. The node and the output are summed as one
        pair, band after band in processMono's order.

        With the fused forms, spans take the stepped form instead (LinearBlockStep): groups
        of four samples from the run's start, whatever the spans. */
    void processSpanMono (double* samples, int n) noexcept
    {
        if (stepsOn())
        {
            enterSteps();
            stepped.processMono (samples, n, steppedLeft);
            return;
        }
        leaveSteps();
        using twolane::Lanes;
        using twolane::make;
        using twolane::splat;
        const MonoLanes& m = monoLanes;
        Lanes b0 = splat (bands[0].getCapacitorState0()), a0 = splat (bands[0].getInductorState0());
        Lanes b12 = make (bands[1].getCapacitorState0(), bands[2].getCapacitorState0());
        Lanes a12 = make (bands[1].getInductorState0(), bands[2].getInductorState0());
        Lanes b34 = make (bands[3].getCapacitorState0(), bands[4].getCapacitorState0());
        Lanes a34 = make (bands[3].getInductorState0(), bands[4].getInductorState0());
        for (int i = 0; i < n; ++i)
        {
            // (node, y): band 0's lanes give its two terms directly.
            Lanes sum = splat (inputGain * samples[i]);
            sum = sum + (m.capacitorGain0 * b0 + m.inductorGain0 * a0);
            const Lanes node12 = m.capacitorGainA12 * b12 + m.inductorGainA12 * a12;
            const Lanes out12 = m.capacitorDiff12 * b12 + m.inductorDiff12 * a12;
            sum = sum + twolane::lows (node12, out12);
            sum = sum + twolane::highs (node12, out12);
            const Lanes node34 = m.capacitorGainA34 * b34 + m.inductorGainA34 * a34;
            const Lanes out34 = m.capacitorDiff34 * b34 + m.inductorDiff34 * a34;
            sum = sum + twolane::lows (node34, out34);
            sum = sum + twolane::highs (node34, out34);
            const Lanes node = twolane::both0 (sum);
            GEQPeak::tickLanes (m.solver0, node, b0, a0);
            GEQPeak::tickLanes (m.solver12, node, b12, a12);
            GEQPeak::tickLanes (m.solver34, node, b34, a34);
            samples[i] = twolane::lane1 (sum) * outputGain;
        }
        const auto keep = [this] (int k, double capacitor, double inductor) {
            bands[k].setStates (capacitor, bands[k].getCapacitorState1(), inductor,
                                bands[k].getInductorState1());
        };
        keep (0, twolane::lane0 (b0), twolane::lane0 (a0));
        keep (1, twolane::lane0 (b12), twolane::lane0 (a12));
        keep (2, twolane::lane1 (b12), twolane::lane1 (a12));
        keep (3, twolane::lane0 (b34), twolane::lane0 (a34));
        keep (4, twolane::lane1 (b34), twolane::lane1 (a34));
    }

private:
    static constexpr int numStates = 2 * numBands;

    static bool stepsOn() noexcept;
    /** Into the stepped form: its runs start at the bands' states. */
    void enterSteps() noexcept
    {
        if (!inSteps)
            startSteps();
    }
    /** Out of it: the bands take the states after the samples it took. */
    void leaveSteps() noexcept
    {
        if (inSteps)
            finishSteps();
    }
    void startSteps() noexcept;
    void finishSteps() noexcept;
    /** One sample of processMono's solution on given states (capacitor, inductor per band). */
    void solveOnce (const double* states, double in, double* next, double& out) const noexcept;

    double sampleRate = 48000.0;
    double potResistance = 50000.0;
    double inputResistance = 3300.0;
    double outputResistance = 3300.0;
    double inputConductance = 1.0 / inputResistance;
    double outputConductance = 1.0 / outputResistance;
    double inputGain = 0.0, outputNorm = 0.0, outputGain = 0.0;
    double capacitorGainA[numBands]{}, inductorGainA[numBands]{};
    double capacitorGainB[numBands]{}, inductorGainB[numBands]{};
    // A - B gains, precomputed for the output sum.
    double capacitorDiff[numBands]{}, inductorDiff[numBands]{};
    float levels[numBands]{ 0.5f, 0.5f, 0.5f, 0.5f, 0.5f };
    GEQPeak bands[numBands];

    // processSpanMono's constants in its lanes, made by update(): band 0's gains as (node,
    // output) pairs, the other bands' by pair of bands.
    struct MonoLanes
    {
        twolane::Lanes capacitorGain0, inductorGain0;
        twolane::Lanes capacitorGainA12, inductorGainA12, capacitorDiff12, inductorDiff12;
        twolane::Lanes capacitorGainA34, inductorGainA34, capacitorDiff34, inductorDiff34;
        GEQPeak::SolverLanes solver0, solver12, solver34;
    };
    MonoLanes monoLanes{};
    LinearBlockStep stepped;
    LinearBlockStep::Channel steppedLeft, steppedRight;
    bool inSteps = false;
};
