#pragma once

#include "dsp/common/TwoLane.h"
#include "dsp/framework/ModuleBase.h"

#include <cmath>

// First-order filters in double precision, one state per channel. They have no denormal
// guard: the processor flushes denormals for the whole block. Owners set the cut-off and then
// call update(); the coefficients are never recomputed behind their back.

// Recursive one-pole low-pass with an exponential pole; its high-pass form (input minus
// low-pass) is the amplifier models' DC blocker.
class OnePole final : public ModuleBase
{
public:
    OnePole()
    {
        clearState();
        initCoefficients();
    }

    void clearState() override { stateLeft = stateRight = 0.0; }
    /** The right channel's state becomes the left one's. */
    void copyLeftToRight() noexcept { stateRight = stateLeft; }
    void initCoefficients() override { b = a = 0.0; }
    void update() override
    {
        const double x = std::exp ((double) cutoff * -twoPi / (double) sampleRate);
        a = -x;
        b = 1.0 + a;
    }

    void processStereo (double* left, double* right) override { lowpassStereo (left, right); }
    void processMono (double* sample) override { lowpassMono (sample); }

    void setCutoff (float hz) noexcept { cutoff = hz; }
    float getCutoff() const noexcept { return cutoff; }

    void lowpassMono (double* x) noexcept { *x = step (*x, stateLeft); }
    void highpassMono (double* x) noexcept { *x -= step (*x, stateLeft); }
    void lowpassStereo (double* l, double* r) noexcept
    {
        lowpassMono (l);
        *r = step (*r, stateRight);
    }
    void highpassStereo (double* l, double* r) noexcept
    {
        highpassMono (l);
        *r -= step (*r, stateRight);
    }

    /** n samples (sample pairs) in place, as the one-sample forms on each; the states stay in
        registers, and the two channels run side by side in two lanes. */
    void lowpassSpanMono (double* x, int n) noexcept { spanMono<false> (x, n); }
    void highpassSpanMono (double* x, int n) noexcept { spanMono<true> (x, n); }
    void lowpassSpanStereo (double* l, double* r, int n) noexcept { spanStereo<false> (l, r, n); }
    void highpassSpanStereo (double* l, double* r, int n) noexcept { spanStereo<true> (l, r, n); }
    void processSpanMono (double* x, int n) noexcept { lowpassSpanMono (x, n); }
    void processSpanStereo (double* l, double* r, int n) noexcept { lowpassSpanStereo (l, r, n); }

    // Float forms: the state stays double, the low-pass value is narrowed before it is
    // written or subtracted.
    void lowpassMono (float* x) noexcept { *x = (float) step (*x, stateLeft); }
    void highpassMono (float* x) noexcept { *x -= (float) step (*x, stateLeft); }
    void lowpassStereo (float* l, float* r) noexcept
    {
        lowpassMono (l);
        *r = (float) step (*r, stateRight);
    }
    void highpassStereo (float* l, float* r) noexcept
    {
        highpassMono (l);
        *r -= (float) step (*r, stateRight);
    }

private:
    static constexpr double twoPi = 6.283185307179586;

    // y = (1 - x) u + x s, with b = 1 - x and a = -x.
    double step (double u, double& s) const noexcept
    {
        s = b * u - a * s;
        return s;
    }

    template <bool highpass>
    void spanMono (double* x, int n) noexcept
    {
        double s = stateLeft;
        for (int i = 0; i < n; ++i)
        {
            const double y = step (x[i], s);
            x[i] = highpass ? x[i] - y : y;
        }
        stateLeft = s;
    }

    template <bool highpass>
    void spanStereo (double* l, double* r, int n) noexcept
    {
        const twolane::Lanes bb = twolane::splat (b), aa = twolane::splat (a);
        twolane::Lanes s = twolane::make (stateLeft, stateRight);
        for (int i = 0; i < n; ++i)
        {
            const twolane::Lanes u = twolane::make (l[i], r[i]);
            s = bb * u - aa * s;
            const twolane::Lanes y = highpass ? u - s : s;
            l[i] = twolane::lane0 (y);
            r[i] = twolane::lane1 (y);
        }
        stateLeft = twolane::lane0 (s);
        stateRight = twolane::lane1 (s);
    }

    float cutoff = 0.0f;
    double b = 0.0, a = 0.0;
    double stateLeft = 0.0, stateRight = 0.0;
};

// One-pole low-pass discretised with the trapezoidal (zero-delay-feedback) rule and a
// pre-warped cut-off, so the digital response is -3 dB exactly at the cut-off. Stable only
// for cut-offs below half the rate (tan meets its pole there); owners keep it in range.
// The low-pass and high-pass outputs come from the same integrator.
class OnePoleZdf : public ModuleBase
{
public:
    void clearState() override { stateLeft = stateRight = 0.0; }
    /** The right channel's state becomes the left one's. */
    void copyLeftToRight() noexcept { stateRight = stateLeft; }
    /** Also forgets the cut-off: until it is set again and update() runs, G = 0 makes the
        low-pass output 0. */
    void initCoefficients() override
    {
        cutoff = 0.0f;
        g = G = 0.0;
    }
    void update() override
    {
        g = std::tan ((double) cutoff * pi / (double) sampleRate);
        G = 1.0 / (g + 1.0);
    }

    void setCutoff (float hz) noexcept { cutoff = hz; }
    float getCutoff() const noexcept { return cutoff; }

    /** False once a non-finite input has reached the integrators; the owner clears them. */
    bool hasFiniteState() const noexcept { return std::isfinite (stateLeft) && std::isfinite (stateRight); }

    /** Coefficients and states as plain values, for span runs that hold them in registers:
        they step with lowpassStepOf and hand the states back with setStates. */
    struct Values
    {
        double g, G, left, right;
    };
    Values getValues() const noexcept { return { g, G, stateLeft, stateRight }; }
    void setStates (double left, double right) noexcept
    {
        stateLeft = left;
        stateRight = right;
    }

    /** The low-pass step on given coefficients and state: one value (double) or two lanes. */
    template <class Value>
    static Value lowpassStepOf (Value u, Value& s, Value g, Value G) noexcept
    {
        const Value v = (u * g + s) * G;
        s = (u - v) * g + v;
        return v;
    }

    /** The same low-pass as one recurrence, s' = a s + b u with output c s + d u: the path
        from state to state is a multiply and an add, where lowpassStepOf's is five steps
        long. For owners bound by that path; the rounding differs in the last bits. */
    struct Recurrence
    {
        double a, b, c, d;
    };
    Recurrence getRecurrence() const noexcept
    {
        const double a = (1.0 - g) * G;
        return { a, g * (1.0 + a), G, G * g };
    }
    template <class Value>
    static Value lowpassRecurrenceOf (Value u, Value& s, Value a, Value b, Value c, Value d) noexcept
    {
        const Value v = c * s + d * u;
        s = a * s + b * u;
        return v;
    }

protected:
    OnePoleZdf()
    {
        clearState();
        initCoefficients();
    }

    // Returns the low-pass output v; the high-pass output is u - v.
    double lowpassStep (double u, double& s) const noexcept { return lowpassStepOf (u, s, g, G); }

    double stateLeft = 0.0, stateRight = 0.0;

private:
    static constexpr double pi = 3.141592653589793;

    float cutoff = 0.0f;
    double g = 0.0, G = 0.0;
};

class OnePoleLowpass final : public OnePoleZdf
{
public:
    void processMono (double* x) override { *x = lowpassStep (*x, stateLeft); }
    void processStereo (double* l, double* r) override
    {
        *l = lowpassStep (*l, stateLeft);
        *r = lowpassStep (*r, stateRight);
    }
};

class OnePoleHighpass final : public OnePoleZdf
{
public:
    void processMono (double* x) override { *x -= lowpassStep (*x, stateLeft); }
    void processStereo (double* l, double* r) override
    {
        *l -= lowpassStep (*l, stateLeft);
        *r -= lowpassStep (*r, stateRight);
    }
};
