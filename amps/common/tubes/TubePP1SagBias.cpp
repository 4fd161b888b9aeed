// SPDX-License-Identifier: GPL-3.0-or-later
#include "amps/common/tubes/TubePP1SagBias.h"

#include "amps/common/tubes/TableRates.h"
#include "amps/common/tubes/Tube2TableReaderPCA.h"

#include <algorithm>
#include <cmath>

#if CELLARO_TUBE_WIDE_LOOKUP
#include "amps/common/tubes/Tube1WideLookup.h"

namespace pp1wide
{
// What the wide span needs of a pair, its envelope and its table, as plain values.
struct WideSag
{
    Tube1TableReader::LookupRange table;
    float sag, sagLimit;
    double keepPeak, keepSmoothed, attack;
    OnePoleZdf::Recurrence steps;
    double shift0, shift1;
    double peak, smoothed, state;
};
} // namespace pp1wide

namespace
{
using pp1wide::WideSag;

// The pair lookups of two samples, (x0 + shift0, shift0 - x0, x1 + shift1, shift1 - x1), and
// each pair's difference.
__attribute__ ((target ("avx2"), always_inline)) inline void widePairs (const WideSag& w, double* x,
                                                                        double shift0, double shift1) noexcept
{
    const __m256d y = tube1wide::lookup (
        w.table, _mm256_setr_pd (x[0] + shift0, shift0 - x[0], x[1] + shift1, shift1 - x[1]));
    const __m256d d = _mm256_hsub_pd (y, y);
    x[0] = _mm256_cvtsd_f64 (d);
    x[1] = _mm_cvtsd_f64 (_mm256_extractf128_pd (d, 1));
}

// The pair lookups of four samples in two vectors, as widePairs on two pairs of them; the
// four differences leave in one vector.
__attribute__ ((target ("avx2"), always_inline)) inline void wideQuads (const WideSag& w, double* x,
                                                                        const double* shifts) noexcept
{
    const __m256d xs = _mm256_loadu_pd (x), ss = _mm256_loadu_pd (shifts);
    // (x0, x0, x1, x1) and (x2, x2, x3, x3), the shifts alike.
    const __m256d x01 = _mm256_permute4x64_pd (xs, _MM_SHUFFLE (1, 1, 0, 0));
    const __m256d x23 = _mm256_permute4x64_pd (xs, _MM_SHUFFLE (3, 3, 2, 2));
    const __m256d s01 = _mm256_permute4x64_pd (ss, _MM_SHUFFLE (1, 1, 0, 0));
    const __m256d s23 = _mm256_permute4x64_pd (ss, _MM_SHUFFLE (3, 3, 2, 2));
    const __m256d y01 = tube1wide::lookup (
        w.table, _mm256_blend_pd (_mm256_add_pd (x01, s01), _mm256_sub_pd (s01, x01), 0xa));
    const __m256d y23 = tube1wide::lookup (
        w.table, _mm256_blend_pd (_mm256_add_pd (x23, s23), _mm256_sub_pd (s23, x23), 0xa));
    // (d0, d2, d1, d3) back into order.
    _mm256_storeu_pd (x, _mm256_permute4x64_pd (_mm256_hsub_pd (y01, y23), _MM_SHUFFLE (3, 1, 2, 0)));
}

// The pair lookups of n samples with their shifts, four samples a step.
__attribute__ ((target ("avx2"), always_inline)) inline void
wideLookups (const WideSag& w, double* c, const double* shifts, int n) noexcept
{
    int i = 0;
    for (; i + 3 < n; i += 4)
        wideQuads (w, c + i, shifts + i);
    for (; i + 1 < n; i += 2)
        widePairs (w, c + i, shifts[i], shifts[i + 1]);
    if (i < n)
    {
        // The last odd sample: its pair and a second lane that is not kept.
        double last[2] = { c[i], 0.0 };
        widePairs (w, last, shifts[i], 0.0);
        c[i] = last[0];
    }
}

// A pair's envelope while a span runs, its states and constants in registers.
struct WideEnvelope
{
    double peak, smoothed, state;
    const OnePoleZdf::Recurrence e;
    const double keepPeak, keepSmoothed, attack, shift0, shift1;
    const float sag, sagLimit;

    explicit WideEnvelope (const WideSag& w) noexcept
        : peak (w.peak)
        , smoothed (w.smoothed)
        , state (w.state)
        , e (w.steps)
        , keepPeak (w.keepPeak)
        , keepSmoothed (w.keepSmoothed)
        , attack (w.attack)
        , shift0 (w.shift0)
        , shift1 (w.shift1)
        , sag (w.sag)
        , sagLimit (w.sagLimit)
    {
    }

    /** The shift of the pair's operating points after sample x. */
    __attribute__ ((always_inline)) inline double step (double x) noexcept
    {
        pp1envelope::follow (pp1envelope::input (x, sag, sagLimit), peak, smoothed, keepPeak, keepSmoothed,
                             attack);
        return OnePoleZdf::lowpassRecurrenceOf (smoothed, state, e.a, e.b, e.c, e.d) + shift0 + shift1;
    }

    void keep (WideSag& w) const noexcept
    {
        w.peak = peak;
        w.smoothed = smoothed;
        w.state = state;
    }
};

constexpr int wideChunk = 64;

// In chunks: first the envelope over the chunk, its three recurrences alone in a short loop,
// then the lookups, which wait on nothing from one sample to the next, four samples a step.
// Interleaved in one loop, the lookups' long latencies filled the processor's window and held
// the envelope's recurrences back.
__attribute__ ((target ("avx2"))) void wideSagSpan (WideSag& w, double* x, int n) noexcept
{
    double shifts[wideChunk];
    WideEnvelope env (w);
    for (int start = 0; start < n; start += wideChunk)
    {
        const int length = n - start < wideChunk ? n - start : wideChunk;
        double* const c = x + start;
        for (int i = 0; i < length; ++i)
            shifts[i] = env.step (c[i]);
        wideLookups (w, c, shifts, length);
    }
    env.keep (w);
}

// Two pairs' spans: in each chunk both envelopes step side by side in one loop, so that the
// two sets of recurrences overlap, then each pair's lookups. Each pair takes the steps of
// its own wideSagSpan.
__attribute__ ((target ("avx2"))) void twoWideSagSpans (WideSag& a, double* xa, int na, WideSag& b,
                                                        double* xb, int nb) noexcept
{
    double shiftsA[wideChunk], shiftsB[wideChunk];
    WideEnvelope envA (a), envB (b);
    for (int start = 0; start < na || start < nb; start += wideChunk)
    {
        const int la = std::clamp (na - start, 0, wideChunk), lb = std::clamp (nb - start, 0, wideChunk);
        double* const ca = xa + start;
        double* const cb = xb + start;
        int i = 0;
        for (; i < la && i < lb; ++i)
        {
            shiftsA[i] = envA.step (ca[i]);
            shiftsB[i] = envB.step (cb[i]);
        }
        for (int k = i; k < la; ++k)
            shiftsA[k] = envA.step (ca[k]);
        for (int k = i; k < lb; ++k)
            shiftsB[k] = envB.step (cb[k]);
        wideLookups (a, ca, shiftsA, la);
        wideLookups (b, cb, shiftsB, lb);
    }
    envA.keep (a);
    envB.keep (b);
}
} // namespace
#endif

TubePP1SagBias::TubePP1SagBias()
{
    attack = release = smoothingFor (sampleRate, attackSeconds);
    envelopeFilter.setSampleRate (sampleRate);
    TubePP1SagBias::clearState();
    TubePP1SagBias::initCoefficients();
    refreshEnvelope();
}

float TubePP1SagBias::smoothingFor (float rate, float seconds) noexcept
{
    return 1.0f - std::exp (-1.0f / (rate * seconds));
}

void TubePP1SagBias::setSampleRate (float rate)
{
    sampleRate = rate;
    attack = release = smoothingFor (rate, attackSeconds);
    envelopeFilter.setSampleRate (rate);
    envelopeFilter.setCutoff (envelopeCutoff);
    envelopeFilter.update();
    refreshEnvelope();
}

void TubePP1SagBias::clearState()
{
    peakLeft = peakRight = 0.0;
    smoothedLeft = smoothedRight = 0.0;
    envelopeFilter.clearState();
}

void TubePP1SagBias::initCoefficients()
{
    envelopeFilter.initCoefficients();
    envelopeFilter.setCutoff (envelopeCutoff);
    refreshEnvelope();
}

void TubePP1SagBias::update()
{
    const float rate = tablerates::effectiveRate (sampleRate, factorIndex);
    attack = smoothingFor (rate, attackSeconds);
    release = smoothingFor (rate, releaseSeconds);
    envelopeFilter.setSampleRate (rate);
    envelopeFilter.setCutoff (envelopeCutoff);
    envelopeFilter.update();
    refreshEnvelope();
    effectiveRate = rate;
}

void TubePP1SagBias::processPairMono (double* a, double* b) noexcept
{
    const double c = std::max (envelopeInput (*a), envelopeInput (*b));
    follow (c, peakLeft, smoothedLeft);
    const double env = smoothMono (smoothedLeft);
    const double shift = env + (double) gridOffset + (double) getBiasVoltage();
    *a += shift;
    *b += shift;
    readTable (a);
    readTable (b);
}

void TubePP1SagBias::processPairStereo (double* aLeft, double* aRight, double* bLeft, double* bRight) noexcept
{
    follow (std::max (envelopeInput (*aLeft), envelopeInput (*bLeft)), peakLeft, smoothedLeft);
    follow (std::max (envelopeInput (*aRight), envelopeInput (*bRight)), peakRight, smoothedRight);
    double envLeft = smoothedLeft, envRight = smoothedRight;
    smoothStereo (envLeft, envRight);
    const double shiftLeft = envLeft + (double) gridOffset + (double) getBiasVoltage();
    const double shiftRight = envRight + (double) gridOffset + (double) getBiasVoltage();
    *aLeft += shiftLeft;
    *bLeft += shiftLeft;
    *aRight += shiftRight;
    *bRight += shiftRight;
    readTable (aLeft);
    readTable (bLeft);
    readTable (aRight);
    readTable (bRight);
}

#if CELLARO_TUBE_WIDE_LOOKUP
struct TubePP1SagBias::Wide
{
    WideSag w;
};

TubePP1SagBias::Wide TubePP1SagBias::wideSag() const noexcept
{
    return { { lookupRange(), sag, sagLimit, keepPeak, keepSmoothed, (double) attack, envelopeSteps,
               (double) gridOffset, (double) getBiasVoltage(), peakLeft, smoothedLeft,
               envelopeFilter.getValues().left } };
}

void TubePP1SagBias::keepWide (const Wide& wide) noexcept
{
    peakLeft = wide.w.peak;
    smoothedLeft = wide.w.smoothed;
    envelopeFilter.setStates (wide.w.state, envelopeFilter.getValues().right);
}
#endif

bool TubePP1SagBias::processSpanMonoWide (double* x, int n) noexcept
{
#if CELLARO_TUBE_WIDE_LOOKUP
    if (!Tube2TableReaderPCA::hasWideForms())
        return false;
    Wide wide = wideSag();
    wideSagSpan (wide.w, x, n);
    keepWide (wide);
    return true;
#else
    (void) x;
    (void) n;
    return false;
#endif
}

void TubePP1SagBias::processTwoSpansMono (TubePP1SagBias& a, double* xa, int na, TubePP1SagBias& b,
                                          double* xb, int nb) noexcept
{
#if CELLARO_TUBE_WIDE_LOOKUP
    if (Tube2TableReaderPCA::hasWideForms() && a.readsTable() && b.readsTable())
    {
        Wide wa = a.wideSag(), wb = b.wideSag();
        twoWideSagSpans (wa.w, xa, na, wb.w, xb, nb);
        a.keepWide (wa);
        b.keepWide (wb);
        return;
    }
#endif
    a.processSpanMono (xa, na);
    b.processSpanMono (xb, nb);
}
