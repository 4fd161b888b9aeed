// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/common/FusedArithmetic.h"
#include "dsp/common/TwoLane.h"
#include "dsp/framework/ModuleBase.h"

#include <cmath>

// First-order filters in double precision, one state per channel. They have no denormal
// guard: the processor flushes denormals for the whole block. Owners set the cut-off and then
// call update(); the coefficients are never recomputed behind their back.

// Recursive one-pole low-pass with an exponential pole; its high-pass form (input minus
// low-pass) is the amplifier models' DC blocker.
//
// With the fused forms (fusedarithmetic::isOn()) every sample takes the recurrence four
// samples apart, s[i] = a^4 s[i-4] + (b u[i] - a b u[i-1] + a^2 b u[i-2] - a^3 b u[i-3]):
// the same filter, in fused multiply-adds, and the spans run it four samples to a vector,
// where the one-sample recurrence waits on a multiply and an addition every sample. Each
// sample's arithmetic is the same in the single steps and in the spans, wherever a run is
// cut. Each channel keeps its last four states and three inputs for it.
class OnePole final : public ModuleBase
{
public:
    OnePole()
    {
        clearState();
        initCoefficients();
    }

    void clearState() override { left = right = Past{}; }
    /** The right channel's state becomes the left one's. */
    void copyLeftToRight() noexcept { right = left; }
    void initCoefficients() override { setCoefficients (0.0, 0.0); }
    void update() override
    {
        const double x = std::exp ((double) cutoff * -twoPi / (double) sampleRate);
        setCoefficients (-x, 1.0 - x);
    }

    void processStereo (double* left, double* right) override { lowpassStereo (left, right); }
    void processMono (double* sample) override { lowpassMono (sample); }

    void setCutoff (float hz) noexcept { cutoff = hz; }
    float getCutoff() const noexcept { return cutoff; }

    void lowpassMono (double* x) noexcept { *x = step (*x, left); }
    void highpassMono (double* x) noexcept { *x -= step (*x, left); }
    void lowpassStereo (double* l, double* r) noexcept
    {
        lowpassMono (l);
        *r = step (*r, right);
    }
    void highpassStereo (double* l, double* r) noexcept
    {
        highpassMono (l);
        *r -= step (*r, right);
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
    void lowpassMono (float* x) noexcept { *x = (float) step (*x, left); }
    void highpassMono (float* x) noexcept { *x -= (float) step (*x, left); }
    void lowpassStereo (float* l, float* r) noexcept
    {
        lowpassMono (l);
        *r = (float) step (*r, right);
    }
    void highpassStereo (float* l, float* r) noexcept
    {
        highpassMono (l);
        *r -= (float) step (*r, right);
    }

private:
    static constexpr double twoPi = 6.283185307179586;

    /** A channel's run: its last four states and last three inputs, oldest first. */
    struct Past
    {
        double s[4]{}, u[3]{};
    };

    /** The coefficients of the four-apart recurrence: b, -a b, a^2 b, -a^3 b, a^4. */
    struct FourApart
    {
        double b = 0.0, u1 = 0.0, u2 = 0.0, u3 = 0.0, s4 = 0.0;
    };

    // y = (1 - x) u + x s, with b = 1 - x and a = -x. New coefficients also take the past
    // states back from the latest one along the new recurrence, so that the four-apart form
    // continues from the latest state as the one-sample form does.
    void setCoefficients (double newA, double newB) noexcept;

    static void push (Past& p, double u, double s) noexcept
    {
        p.s[0] = p.s[1];
        p.s[1] = p.s[2];
        p.s[2] = p.s[3];
        p.s[3] = s;
        p.u[0] = p.u[1];
        p.u[1] = p.u[2];
        p.u[2] = u;
    }

    double step (double u, Past& p) const noexcept
    {
#if CELLARO_FUSED_FORMS
        if (fusedarithmetic::isOn())
            return fusedStep (four, u, p);
#endif
        return plainStep (u, p);
    }

    double plainStep (double u, Past& p) const noexcept
    {
        const double s = b * u - a * p.s[3];
        push (p, u, s);
        return s;
    }

#if CELLARO_FUSED_FORMS
    static CELLARO_FUSED_TARGET double fusedStep (const FourApart& k, double u, Past& p) noexcept
    {
        double w = k.b * u;
        w = __builtin_fma (k.u1, p.u[2], w);
        w = __builtin_fma (k.u2, p.u[1], w);
        w = __builtin_fma (k.u3, p.u[0], w);
        const double s = __builtin_fma (k.s4, p.s[0], w);
        push (p, u, s);
        return s;
    }
    /** The fused span of one channel, four samples to a vector. */
    static void fusedSpan (const FourApart& k, double* x, int n, Past& p, bool highpass) noexcept;
#endif

    template <bool highpass>
    void spanMono (double* x, int n) noexcept
    {
#if CELLARO_FUSED_FORMS
        if (fusedarithmetic::isOn())
        {
            fusedSpan (four, x, n, left, highpass);
            return;
        }
#endif
        Past p = left;
        for (int i = 0; i < n; ++i)
        {
            const double u = x[i];
            const double s = plainStep (u, p);
            x[i] = highpass ? u - s : s;
        }
        left = p;
    }

    template <bool highpass>
    void spanStereo (double* l, double* r, int n) noexcept
    {
#if CELLARO_FUSED_FORMS
        if (fusedarithmetic::isOn())
        {
            fusedSpan (four, l, n, left, highpass);
            fusedSpan (four, r, n, right, highpass);
            return;
        }
#endif
        const twolane::Lanes bb = twolane::splat (b), aa = twolane::splat (a);
        twolane::Lanes s[4], u[3];
        for (int k = 0; k < 4; ++k)
            s[k] = twolane::make (left.s[k], right.s[k]);
        for (int k = 0; k < 3; ++k)
            u[k] = twolane::make (left.u[k], right.u[k]);
        for (int i = 0; i < n; ++i)
        {
            const twolane::Lanes in = twolane::make (l[i], r[i]);
            const twolane::Lanes next = bb * in - aa * s[3];
            s[0] = s[1];
            s[1] = s[2];
            s[2] = s[3];
            s[3] = next;
            u[0] = u[1];
            u[1] = u[2];
            u[2] = in;
            const twolane::Lanes y = highpass ? in - next : next;
            l[i] = twolane::lane0 (y);
            r[i] = twolane::lane1 (y);
        }
        for (int k = 0; k < 4; ++k)
        {
            left.s[k] = twolane::lane0 (s[k]);
            right.s[k] = twolane::lane1 (s[k]);
        }
        for (int k = 0; k < 3; ++k)
        {
            left.u[k] = twolane::lane0 (u[k]);
            right.u[k] = twolane::lane1 (u[k]);
        }
    }

    float cutoff = 0.0f;
    double b = 0.0, a = 0.0;
    FourApart four;
    Past left, right;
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
