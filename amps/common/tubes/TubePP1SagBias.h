// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amps/common/SampleBySampleSpans.h"
#include "amps/common/tubes/Tube1TableReader.h"
#include "dsp/filters/OnePole.h"

#include <cmath>

// The steps handed to the span loop: inlined, so the envelope's states stay in registers.
#if defined(__GNUC__)
#define CELLARO_PP1_STEP __attribute__ ((always_inline))
#else
#define CELLARO_PP1_STEP
#endif

// The push-pull pair's envelope steps, shared by its per-sample and span forms.
namespace pp1envelope
{
// Span runs keep the envelope this many samples ahead of the pair lookups, in a ring of
// twice as many slots.
constexpr int lead = 8;
constexpr int slots = 2 * lead;

/** Envelope input of one drive: |sag x x| held at the limit. NaN counts as the limit, so a
    bad sample cannot poison the envelope's memory. */
inline double input (double x, float sag, float limit) noexcept
{
    const double m = std::abs ((double) sag * x);
    return m < (double) limit ? (double) (float) m : (double) limit;
}

/** The peak (decaying by keepPeak a sample) and its smoothed value, after input c. */
inline void follow (double c, double& peak, double& smoothed, double keepPeak, double keepSmoothed,
                    double attack) noexcept
{
    const double decayed = peak * keepPeak;
    peak = c > decayed ? c : decayed;
    smoothed = smoothed * keepSmoothed + peak * attack;
}
} // namespace pp1envelope

// A push-pull pair of power tubes on one transfer curve (the table), with an adjustable bias
// and supply sag: a peak envelope of the drive (10 ms attack, 20 ms release, smoothed once
// more at 10 Hz) shifts both tubes' operating points, so loud playing compresses. The first
// tube sees the signal, the second its inverse; the output is the difference of the two.
//
// Sag, bias, grid offset and span are plain values: the owner sets them on the audio thread
// at the start of a block (or while nothing processes).
class TubePP1SagBias final : public Tube1TableReader
{
public:
    static constexpr float defaultBiasSpan = 80.0f;
    static constexpr float defaultSagLimit = 50.0f;

    TubePP1SagBias();

    /** Host rate; attack and release both 10 ms at it until the next update(). */
    void setSampleRate (float rate) override;
    void clearState() override;
    /** The right channel's state becomes the left one's. */
    void copyLeftToRight() noexcept
    {
        peakRight = peakLeft;
        smoothedRight = smoothedLeft;
        envelopeFilter.copyLeftToRight();
    }
    void initCoefficients() override;
    /** Effective rate (host rate x oversampling factor) and the envelope times at it. */
    void update() override;

    void processMono (double* sample) override
    {
        const double env = envelopeMono (*sample, peakLeft, smoothedLeft);
        *sample = pair (*sample, env);
    }

    void processStereo (double* left, double* right) override
    {
        double envLeft = 0.0, envRight = 0.0;
        envelopeStereo (*left, *right, envLeft, envRight);
        *left = pair (*left, envLeft);
        *right = pair (*right, envRight);
    }

    /** n samples (sample pairs) in place, as processMono (processStereo) on each (the table
        reader's span runs would leave out the envelope). The envelope's states and the
        filter's coefficients stay in registers. */
    void processSpanMono (double* x, int n) noexcept
    {
        if (!readsTable())
        {
            samplebysample::spanMono (*this, x, n);
            return;
        }
        if (processSpanMonoWide (x, n))
            return;
        double env[envelopeSlots];
        const OnePoleZdf::Values f = envelopeFilter.getValues();
        const OnePoleZdf::Recurrence e = envelopeSteps;
        double peak = peakLeft, smoothed = smoothedLeft, s = f.left;
        const double shift0 = (double) gridOffset, shift1 = (double) getBiasVoltage();
        pipelined (
            n,
            [&] (int i, int slot) CELLARO_PP1_STEP
            {
                follow (envelopeInput (x[i]), peak, smoothed);
                env[slot] = OnePoleZdf::lowpassRecurrenceOf (smoothed, s, e.a, e.b, e.c, e.d);
            },
            [&] (int i, int slot) CELLARO_PP1_STEP { x[i] = tablePair (x[i], env[slot] + shift0 + shift1); });
        peakLeft = peak;
        smoothedLeft = smoothed;
        envelopeFilter.setStates (s, f.right);
    }
    void processSpanStereo (double* l, double* r, int n) noexcept
    {
        if (!readsTable())
        {
            samplebysample::spanStereo (*this, l, r, n);
            return;
        }
        using twolane::Lanes;
        // Both channels' envelopes side by side in two lanes, as envelopeStereo on each.
        double env[2 * envelopeSlots];
        const OnePoleZdf::Values f = envelopeFilter.getValues();
        const Lanes sagLanes = twolane::splat ((double) sag), limit = twolane::splat ((double) sagLimit);
        const Lanes keepPeakLanes = twolane::splat (keepPeak),
                    keepSmoothedLanes = twolane::splat (keepSmoothed),
                    attackLanes = twolane::splat ((double) attack);
        const Lanes ea = twolane::splat (envelopeSteps.a), eb = twolane::splat (envelopeSteps.b),
                    ec = twolane::splat (envelopeSteps.c), ed = twolane::splat (envelopeSteps.d);
        Lanes peak = twolane::make (peakLeft, peakRight),
              smoothed = twolane::make (smoothedLeft, smoothedRight);
        Lanes s = twolane::make (f.left, f.right);
        const double shift0 = (double) gridOffset, shift1 = (double) getBiasVoltage();
        pipelined (
            n,
            [&] (int i, int slot) CELLARO_PP1_STEP
            {
                const Lanes m = twolane::abs (sagLanes * twolane::make (l[i], r[i]));
                const Lanes c = twolane::selectLess (m, limit, twolane::roundToFloat (m), limit);
                peak = twolane::greaterOr (c, peak * keepPeakLanes);
                smoothed = smoothed * keepSmoothedLanes + peak * attackLanes;
                twolane::store (env + 2 * slot,
                                OnePoleZdf::lowpassRecurrenceOf (smoothed, s, ea, eb, ec, ed));
            },
            [&] (int i, int slot) CELLARO_PP1_STEP
            {
                l[i] = tablePair (l[i], env[2 * slot] + shift0 + shift1);
                r[i] = tablePair (r[i], env[2 * slot + 1] + shift0 + shift1);
            });
        peakLeft = twolane::lane0 (peak);
        peakRight = twolane::lane1 (peak);
        smoothedLeft = twolane::lane0 (smoothed);
        smoothedRight = twolane::lane1 (smoothed);
        envelopeFilter.setStates (twolane::lane0 (s), twolane::lane1 (s));
    }

    /** a's span run over xa (na samples) and b's over xb (nb samples), the buffers apart: the
        two envelopes step side by side, so that their recurrences overlap. Each pair takes
        the steps of its own span run. */
    static void processTwoSpansMono (TubePP1SagBias& a, double* xa, int na, TubePP1SagBias& b, double* xb,
                                     int nb) noexcept;

    /** The two tubes driven separately (a and b); each returns its own table value. */
    void processPairMono (double* a, double* b) noexcept;
    void processPairStereo (double* aLeft, double* aRight, double* bLeft, double* bRight) noexcept;

    void setSag (float v) noexcept { sag = v; }
    void setBias (float v) noexcept { bias = v; }
    void setGridOffset (float v) noexcept { gridOffset = v; }
    void setSagLimit (float v) noexcept { sagLimit = v; }
    void setBiasSpan (float s) noexcept
    {
        biasSpan = s;
        biasOffset = -s * 0.5f;
    }

    float getSag() const noexcept { return sag; }
    float getBias() const noexcept { return bias; }
    float getGridOffset() const noexcept { return gridOffset; }
    float getBiasSpan() const noexcept { return biasSpan; }
    /** Bias span x bias + bias offset: the shift the bias setting gives both tubes. */
    float getBiasVoltage() const noexcept { return biasSpan * bias + biasOffset; }
    float getAttack() const noexcept { return attack; }
    float getRelease() const noexcept { return release; }
    double getPeak (int channel) const noexcept { return channel == 0 ? peakLeft : peakRight; }

private:
    static constexpr float envelopeCutoff = 10.0f;
    static constexpr float attackSeconds = 0.010f;
    static constexpr float releaseSeconds = 0.020f;

    static constexpr int envelopeLead = pp1envelope::lead;
    static constexpr int envelopeSlots = pp1envelope::slots;
    static constexpr int envelopeSlotMask = envelopeSlots - 1;

    static float smoothingFor (float rate, float seconds) noexcept;

    /** processSpanMono with the lookups of two samples in one four-wide vector, where the
        CPU has AVX2 (the same bits): false, having done nothing, elsewhere. */
    bool processSpanMonoWide (double* x, int n) noexcept;
    bool readsTable() const noexcept { return table != nullptr && lastIndex >= 1; }
    // What the wide span runs take of a pair (its left channel) and give back; defined where
    // the wide forms are built.
    struct Wide;
    Wide wideSag() const noexcept;
    void keepWide (const Wide& wide) noexcept;

    /** pp1envelope::input with the pair's sag and limit. */
    inline double envelopeInput (double x) const noexcept { return pp1envelope::input (x, sag, sagLimit); }

    // The envelope's recurrences each take a multiply and an add (or a comparison) from one
    // sample to the next, so that they overlap the pair lookups instead of holding them up.
    inline void follow (double c, double& peak, double& smoothed) const noexcept
    {
        pp1envelope::follow (c, peak, smoothed, keepPeak, keepSmoothed, (double) attack);
    }

    /** The smoothed peaks (one or two) through the envelope's low-pass. */
    inline double smoothMono (double smoothed) noexcept
    {
        const OnePoleZdf::Values f = envelopeFilter.getValues();
        const OnePoleZdf::Recurrence& e = envelopeSteps;
        double s = f.left;
        const double env = OnePoleZdf::lowpassRecurrenceOf (smoothed, s, e.a, e.b, e.c, e.d);
        envelopeFilter.setStates (s, f.right);
        return env;
    }
    inline void smoothStereo (double& left, double& right) noexcept
    {
        const OnePoleZdf::Values f = envelopeFilter.getValues();
        const OnePoleZdf::Recurrence& e = envelopeSteps;
        double sl = f.left, sr = f.right;
        left = OnePoleZdf::lowpassRecurrenceOf (left, sl, e.a, e.b, e.c, e.d);
        right = OnePoleZdf::lowpassRecurrenceOf (right, sr, e.a, e.b, e.c, e.d);
        envelopeFilter.setStates (sl, sr);
    }

    inline double envelopeMono (double x, double& peak, double& smoothed) noexcept
    {
        follow (envelopeInput (x), peak, smoothed);
        return smoothMono (smoothed);
    }

    inline void envelopeStereo (double l, double r, double& envLeft, double& envRight) noexcept
    {
        follow (envelopeInput (l), peakLeft, smoothedLeft);
        follow (envelopeInput (r), peakRight, smoothedRight);
        envLeft = smoothedLeft;
        envRight = smoothedRight;
        smoothStereo (envLeft, envRight);
    }

    /** The envelope's per-sample constants from attack, release and the filter. */
    void refreshEnvelope() noexcept
    {
        keepPeak = 1.0 - (double) release;
        keepSmoothed = 1.0 - (double) attack;
        envelopeSteps = envelopeFilter.getRecurrence();
    }

    CELLARO_TUBE1_INLINE double pair (double x, double env) const noexcept
    {
        const double shift = env + (double) gridOffset + (double) getBiasVoltage();
        if (!readsTable())
        {
            double a = x + shift, b = shift - x;
            readTable (&a);
            readTable (&b);
            return a - b;
        }
        return tablePair (x, shift);
    }

    /** The pair on a set table: both tubes read side by side. */
    CELLARO_TUBE1_INLINE double tablePair (double x, double shift) const noexcept
    {
        const twolane::Lanes ab = readTablePair (twolane::make (x + shift, shift - x));
        return twolane::lane0 (ab) - twolane::lane1 (ab);
    }

    /** n samples, the envelope (envelope (i, slot) for sample i) running envelopeLead samples
        ahead of the pair lookups (pair (i, slot)) in one loop: the lookups, which no later
        sample waits on, fill the latency of the envelope's recurrence even in short spans.
        Slots index a ring of envelope values. */
    template <class Envelope, class Pair>
    CELLARO_TUBE1_INLINE static void pipelined (int n, Envelope&& envelope, Pair&& pair) noexcept
    {
        const int lead = n < envelopeLead ? n : envelopeLead;
        for (int i = 0; i < lead; ++i)
            envelope (i, i);
        int i = 0;
        for (; i + envelopeLead < n; ++i)
        {
            envelope (i + envelopeLead, (i + envelopeLead) & envelopeSlotMask);
            pair (i, i & envelopeSlotMask);
        }
        for (; i < n; ++i)
            pair (i, i & envelopeSlotMask);
    }

    float sag = 0.0f;
    float bias = 0.5f;
    float gridOffset = 0.0f;
    float biasOffset = -defaultBiasSpan * 0.5f;
    float biasSpan = defaultBiasSpan;
    float sagLimit = defaultSagLimit;
    float attack = 0.0f;
    float release = 0.0f;
    double keepPeak = 1.0, keepSmoothed = 1.0;
    double peakLeft = 0.0, peakRight = 0.0;
    double smoothedLeft = 0.0, smoothedRight = 0.0;
    // Coefficients and states of the envelope's low-pass; its steps are envelopeSteps.
    OnePoleLowpass envelopeFilter;
    OnePoleZdf::Recurrence envelopeSteps{};
};
