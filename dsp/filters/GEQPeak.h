// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/common/TwoLane.h"

// One band of the graphic equaliser: a slider potentiometer split into RA (towards the
// amplifier's positive input) and RB (towards its negative input) whose wiper goes to
// ground through a series R, C and L. The capacitor and inductor are trapezoidal companion
// models; tick() advances their history currents given the positive-input node voltage.
class GEQPeak
{
public:
    void update();
    void tick (double node, double* capacitorState, double* inductorState) noexcept;
    void tickStereo (double nodeLeft, double nodeRight) noexcept;
    void tickMono (double node) noexcept;

    double getCapacitorState0() const noexcept { return capacitorState0; }
    double getCapacitorState1() const noexcept { return capacitorState1; }
    double getInductorState0() const noexcept { return inductorState0; }
    double getInductorState1() const noexcept { return inductorState1; }

    double getInputGainA() const noexcept { return gA - gA * k0; }
    double getCapacitorGainA() const noexcept { return k1 * gA; }
    double getInductorGainA() const noexcept { return k2 * gA; }
    double getInputGainB() const noexcept { return gB - gB * k0; }
    double getCapacitorGainB() const noexcept { return k1 * gB; }
    double getInductorGainB() const noexcept { return k2 * gB; }

    void setSampleRate (double hz) noexcept { fs = hz; }
    void setComponents (double r, double c, double l) noexcept
    {
        R = r;
        C = c;
        L = l;
    }
    void setPotSplit (double ra, double rb) noexcept
    {
        RA = ra;
        RB = rb;
    }
    /** What tick() computes with, for a caller that runs many ticks with the states in
        registers (the products of two constants as tick() forms them). */
    struct Solver
    {
        double k0, k1, k2, p1, p2, p3, c, h, capacitorStep, inductorStep;
    };
    Solver getSolver() const noexcept
    {
        return { k0, k1, k2, p1, p2, p3, c, h, gC * companionFactor, gL * companionFactor };
    }
    void setStates (double capacitor0, double capacitor1, double inductor0, double inductor1) noexcept
    {
        capacitorState0 = capacitor0;
        capacitorState1 = capacitor1;
        inductorState0 = inductor0;
        inductorState1 = inductor1;
    }

    /** A Solver per lane: lane 0's values and lane 1's (the same band twice, or two bands). */
    struct SolverLanes
    {
        twolane::Lanes k0, k1, k2, p1, p2, p3, c, h, capacitorStep, inductorStep;
    };
    static SolverLanes pack (const Solver& lane0, const Solver& lane1) noexcept
    {
        using twolane::make;
        return { make (lane0.k0, lane1.k0),
                 make (lane0.k1, lane1.k1),
                 make (lane0.k2, lane1.k2),
                 make (lane0.p1, lane1.p1),
                 make (lane0.p2, lane1.p2),
                 make (lane0.p3, lane1.p3),
                 make (lane0.c, lane1.c),
                 make (lane0.h, lane1.h),
                 make (lane0.capacitorStep, lane1.capacitorStep),
                 make (lane0.inductorStep, lane1.inductorStep) };
    }

    /** tick() in two lanes at once: node, b (capacitor) and a (inductor) hold a value per
        lane, s the lanes' solvers; each lane takes tick()'s steps in its order. */
    static inline void tickLanes (const SolverLanes& s, twolane::Lanes node, twolane::Lanes& b,
                                  twolane::Lanes& a) noexcept
    {
        const twolane::Lanes v = ((b * s.k1 + node * s.k0) + a * s.k2) * s.p3 + (a * s.p2 + b * s.p1);
        const twolane::Lanes w = (v * s.c - s.h * b) + s.h * a;
        b = s.capacitorStep * (v - w) - b;
        a = a - s.inductorStep * w;
    }

    /** tick() with the solver's values, for one channel. */
    static inline void tickWith (const Solver& s, double node, double& b, double& a) noexcept
    {
        const double v = (b * s.k1 + node * s.k0 + a * s.k2) * s.p3 + (a * s.p2 + b * s.p1);
        const double w = v * s.c - s.h * b + s.h * a;
        b = s.capacitorStep * (v - w) - b;
        a = a - s.inductorStep * w;
    }

    void clearState() noexcept { capacitorState0 = capacitorState1 = inductorState0 = inductorState1 = 0.0; }
    /** The right channel's states become the left one's. */
    void copyLeftToRight() noexcept
    {
        capacitorState1 = capacitorState0;
        inductorState1 = inductorState0;
    }

private:
    static constexpr double trapezoidalFactor = 2.0;

    double companionFactor = trapezoidalFactor;
    double RA = 500.0, RB = 500.0, R = 1000.0, C = 1.0e-6, L = 1.0;
    double gA = 0.0, gB = 0.0, gR = 0.0, gC = 0.0, gL = 0.0;
    double h = 0.0, c = 0.0;
    double p1 = 0.0, p2 = 0.0, p3 = 0.0;
    double k0 = 0.0, k1 = 0.0, k2 = 0.0;
    double fs = 48000.0;
    double capacitorState0 = 0.0, capacitorState1 = 0.0;
    double inductorState0 = 0.0, inductorState1 = 0.0;
};
