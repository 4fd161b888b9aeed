// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/filters/GEQPeak.h"

// Computes the trapezoidal companion conductances (gC = 2C·fs, gL = 1/(2L·fs)), then every
// constant tick() uses. Call it after any setter, since nothing else recomputes them.
void GEQPeak::update()
{
    companionFactor = trapezoidalFactor;
    gC = C * 2.0 * fs;
    gR = 1.0 / R;
    gL = 1.0 / (L * 2.0 * fs);
    gB = 1.0 / RB;
    gA = 1.0 / RA;
    h = 1.0 / (gL + gC);
    c = h * gC;
    const double m = 1.0 / (gC + gR - c * gC);
    p1 = (1.0 - c) * m;
    p2 = c * m;
    p3 = gR * m;
    const double D = 1.0 / (gA + gB + gR - gR * m * gR);
    k0 = (gA + gB) * D;
    k1 = p1 * gR * D;
    k2 = p2 * gR * D;
}

// Both new states come from v and w, which read only the old ones, and the inductor update does
// not read *b, so the two writes may come in either order. The two pointers must not alias.
void GEQPeak::tick (double node, double* b, double* a) noexcept
{
    // Voltage after the series resistor, then between capacitor and inductor.
    const double v = (*b * k1 + node * k0 + *a * k2) * p3 + (*a * p2 + *b * p1);
    const double w = v * c - h * *b + h * *a;
    *b = gC * companionFactor * (v - w) - *b;
    *a = *a - gL * companionFactor * w;
}

void GEQPeak::tickStereo (double nodeLeft, double nodeRight) noexcept
{
    tick (nodeLeft, &capacitorState0, &inductorState0);
    tick (nodeRight, &capacitorState1, &inductorState1);
}

void GEQPeak::tickMono (double node) noexcept
{
    tick (node, &capacitorState0, &inductorState0);
}
