// SPDX-License-Identifier: GPL-3.0-or-later
#include "amps/common/tubes/TransformerSS.h"

#include "amps/common/tubes/TableRates.h"

namespace
{
// This is the rate whose curve the constructor publishes, so a transformer processed before
// update() still has a valid record.
constexpr float initialRate = 44100.0f;
}

TransformerSS::TransformerSS()
{
    name = "DspBase";
    // effectiveRate stays at -1, so the first update() still looks the rate up.
    curve.store (&transformer::curveForRate (initialRate), std::memory_order_release);
    clearState();
    initCoefficients();
}

void TransformerSS::update()
{
    const float rate = tablerates::effectiveRate (sampleRate, factorIndex);
    // An unchanged rate skips the lookup and its lock.
    if (rate == effectiveRate)
        return;
    effectiveRate = rate;
    // The release store pairs with the acquire loads in the processing calls, so a reader sees a
    // fully built record. The previous record stays valid because the cache never frees entries.
    curve.store (&transformer::curveForRate (rate), std::memory_order_release);
}

// The raw drives are used without input or output gains, and the result goes to both slots.
void TransformerSS::processDrive (double* a, double* b) noexcept
{
    *a = *b = stepLeft (*a, *b);
}

void TransformerSS::processDriveStereo (double* aLeft, double* bLeft, double* aRight, double* bRight) noexcept
{
    *aLeft = *bLeft = stepLeft (*aLeft, *bLeft);
    *aRight = *bRight = stepRight (*aRight, *bRight);
}

double TransformerSS::stepLeft (double a, double b) noexcept
{
    return stepAsSet (*curve.load (std::memory_order_acquire), stateLeft, a, b);
}

double TransformerSS::stepRight (double a, double b) noexcept
{
    return stepAsSet (*curve.load (std::memory_order_acquire), stateRight, a, b);
}

#if CELLARO_FUSED_FORMS
double TransformerSS::stepFused (const TransformerCurveRecord& c, double& state, double a, double b) noexcept
{
    // A fresh cell has index -1, so this step always takes the branch that reads the table.
    FusedCell cell;
    return fusedStep (c, state, a, b, cell);
}

void TransformerSS::spanMonoFused (const TransformerCurveRecord& c, double gainIn, double gainOut,
                                   double& state, double* x, int n) noexcept
{
    // The state is kept in a local while the loop runs and written back once at the end.
    double s = state;
    FusedCell cell;
    for (int i = 0; i < n; ++i)
        x[i] = gainOut * fusedStep (c, s, gainIn * x[i], gainIn * x[i], cell);
    state = s;
}

void TransformerSS::twoSpansMonoFused (const TransformerCurveRecord& ca, double gainInA, double gainOutA,
                                       double& stateA, double* xa, int na, const TransformerCurveRecord& cb,
                                       double gainInB, double gainOutB, double& stateB, double* xb,
                                       int nb) noexcept
{
    double sa = stateA, sb = stateB;
    FusedCell cellA, cellB;
    int i = 0;
    // Steps of a and b alternate while both have samples; the second loop finishes b's remaining
    // nb - na samples.
    for (; i < na; ++i)
    {
        xa[i] = gainOutA * fusedStep (ca, sa, gainInA * xa[i], gainInA * xa[i], cellA);
        xb[i] = gainOutB * fusedStep (cb, sb, gainInB * xb[i], gainInB * xb[i], cellB);
    }
    for (; i < nb; ++i)
        xb[i] = gainOutB * fusedStep (cb, sb, gainInB * xb[i], gainInB * xb[i], cellB);
    stateA = sa;
    stateB = sb;
}

void TransformerSS::spanStereoFused (const SpanSetup& k, twolane::Lanes& s, double* l, double* r,
                                     int n) noexcept
{
    // The cells start empty, so the first pair reads the table.
    FusedCells cells;
    for (int i = 0; i < n; ++i)
        fusedSpanStep (k, s, l + i, r + i, cells);
}

void TransformerSS::twoSpansStereoFused (const SpanSetup& ka, twolane::Lanes& sa, double* la, double* ra,
                                         int na, const SpanSetup& kb, twolane::Lanes& sb, double* lb,
                                         double* rb, int nb) noexcept
{
    FusedCells cellsA, cellsB;
    int i = 0;
    for (; i < na; ++i)
    {
        fusedSpanStep (ka, sa, la + i, ra + i, cellsA);
        fusedSpanStep (kb, sb, lb + i, rb + i, cellsB);
    }
    for (; i < nb; ++i)
        fusedSpanStep (kb, sb, lb + i, rb + i, cellsB);
}
#endif
