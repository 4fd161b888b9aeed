#pragma once

#include "amps/common/SampleBySampleSpans.h"
#include "amps/common/tubes/Tube1TableReader.h"
#include "dsp/filters/OnePole.h"

#include <cmath>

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
        reader's span runs would leave out the envelope). In mono the envelope's recurrence runs
        over a chunk first, its peak and smoothed value in registers, and the pair's lookups,
        which no later sample waits on, after it. */
    void processSpanMono (double* x, int n) noexcept
    {
        double env[envelopeChunk];
        double peak = peakLeft, smoothed = smoothedLeft;
        for (int start = 0; start < n; start += envelopeChunk)
        {
            const int length = n - start < envelopeChunk ? n - start : envelopeChunk;
            double* const c = x + start;
            for (int i = 0; i < length; ++i)
                env[i] = envelopeMono (c[i], peak, smoothed);
            for (int i = 0; i < length; ++i)
                c[i] = pair (c[i], env[i]);
        }
        peakLeft = peak;
        smoothedLeft = smoothed;
    }
    void processSpanStereo (double* l, double* r, int n) noexcept
    {
        samplebysample::spanStereo (*this, l, r, n);
    }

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

    static constexpr int envelopeChunk = 64;

    static float smoothingFor (float rate, float seconds) noexcept;

    /** Envelope input of one drive: |sag x x| held at the sag limit. NaN counts as the
        limit, so a bad sample cannot poison the envelope's memory. */
    inline double envelopeInput (double x) const noexcept
    {
        const double m = std::abs ((double) sag * x);
        return m < (double) sagLimit ? (double) (float) m : (double) sagLimit;
    }

    inline void follow (double c, double& peak, double& smoothed) const noexcept
    {
        const double decayed = peak - (double) release * peak;
        peak = c > decayed ? c : decayed;
        smoothed = (peak - smoothed) * (double) attack + smoothed;
    }

    inline double envelopeMono (double x, double& peak, double& smoothed) noexcept
    {
        follow (envelopeInput (x), peak, smoothed);
        double env = smoothed;
        envelopeFilter.processMono (&env);
        return env;
    }

    inline void envelopeStereo (double l, double r, double& envLeft, double& envRight) noexcept
    {
        follow (envelopeInput (l), peakLeft, smoothedLeft);
        follow (envelopeInput (r), peakRight, smoothedRight);
        envLeft = smoothedLeft;
        envRight = smoothedRight;
        envelopeFilter.processStereo (&envLeft, &envRight);
    }

    CELLARO_TUBE1_INLINE double pair (double x, double env) const noexcept
    {
        const double shift = env + (double) gridOffset + (double) getBiasVoltage();
        if (table == nullptr || lastIndex < 1)
        {
            double a = x + shift, b = shift - x;
            readTable (&a);
            readTable (&b);
            return a - b;
        }
        // Both tubes of the pair read side by side.
        const twolane::Lanes ab = readTablePair (twolane::make (x + shift, shift - x));
        return twolane::lane0 (ab) - twolane::lane1 (ab);
    }

    float sag = 0.0f;
    float bias = 0.5f;
    float gridOffset = 0.0f;
    float biasOffset = -defaultBiasSpan * 0.5f;
    float biasSpan = defaultBiasSpan;
    float sagLimit = defaultSagLimit;
    float attack = 0.0f;
    float release = 0.0f;
    double peakLeft = 0.0, peakRight = 0.0;
    double smoothedLeft = 0.0, smoothedRight = 0.0;
    OnePoleLowpass envelopeFilter;
};
