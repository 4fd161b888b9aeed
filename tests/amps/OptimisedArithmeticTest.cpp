// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/common/FusedArithmetic.h"
#include "support/ModelChain.h"
#include "tools/hosting/DemoGuitar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

// The fast paths of the amplifier chains must sound as the plain arithmetic they replace,
// computed from the same tables: the demo riff (left) and a sine sweep (right) through every
// model at 1x and 8x, once with the reference arithmetic and once with the fast paths, in
// their plain forms and (where the CPU has FMA) in the fused forms of the recursive filters.
//
// Tolerances: the oversampling filters and the direct-form filter stages leave out the guard
// that kept values near 1e-20 from turning denormal (denormals are flushed instead): outputs
// move by far less than 1e-12.
// The fused forms round each product and the sum it feeds once and add the feedback terms
// last: they differ from the plain forms by a few roundings of double, and the outputs keep
// to the same bound.
// The preamp tubes read tables whose stored components are mixed per grid point
// before the interpolation instead of after it. Equal in exact arithmetic (the interpolation
// weights sum to one); in double the two orders round differently, by about 1e-16 of the
// value, and the tubes' state feeds that back. The outputs are compared as the plug-in
// writes them (float): within 1e-6 absolute (-120 dB; seen: below 1e-7), far below anything
// audible and above the rounding, while any real change to a path (a wrong weight, a missed
// edge) shows as 1e-3 or more.
namespace
{
constexpr float hostRate = 48000.0f;
constexpr int blockSize = 512;
constexpr double seconds = 1.0;
constexpr float tolerance = 1.0e-6f;

std::vector<float> sweep (int n)
{
    // Logarithmic, 40 Hz to 12 kHz, at a hot pickup's level.
    std::vector<float> x ((size_t) n);
    const double f0 = 40.0, f1 = 12000.0, duration = n / (double) hostRate;
    const double k = std::log (f1 / f0);
    for (int i = 0; i < n; ++i)
    {
        const double t = i / (double) hostRate;
        const double phase = 2.0 * chaintest::pi * f0 * duration / k * (std::exp (t / duration * k) - 1.0);
        x[(size_t) i] = (float) (0.4 * std::sin (phase));
    }
    return x;
}

struct Render
{
    std::vector<float> left, right;
};

enum class Arithmetic
{
    reference,
    plain,
    fused
};

const char* describe (Arithmetic a)
{
    return a == Arithmetic::reference ? "reference" : a == Arithmetic::plain ? "plain" : "fused";
}

template <class Model>
Render render (int factorIndex, Arithmetic arithmetic)
{
    // Flushed as in the plug-in's blocks and warm-ups, which the fast paths rely on.
    juce::ScopedNoDenormals noDenormals;
    referencearithmetic::set (arithmetic == Arithmetic::reference);
    fusedarithmetic::setAllowed (arithmetic == Arithmetic::fused);
    chaintest::Settings s;
    s.channel = 2;
    s.gain = 0.8f;
    s.eqOn = true;
    s.sag = 0.5f;
    chaintest::ModelChain<Model> chain (hostRate, factorIndex, s);

    const int n = (int) (hostRate * seconds);
    const auto riff = makeDemoGuitar (hostRate, seconds);
    Render r{ std::vector<float> (riff.getReadPointer (0), riff.getReadPointer (0) + n), sweep (n) };
    for (int start = 0; start < n; start += blockSize)
        chain.processStereo (r.left.data() + start, r.right.data() + start, std::min (blockSize, n - start));
    referencearithmetic::set (false);
    fusedarithmetic::setAllowed (true);
    return r;
}

template <class Model>
void expectSameSound (int factorIndex)
{
    const auto reference = render<Model> (factorIndex, Arithmetic::reference);
    std::vector<Arithmetic> fastForms{ Arithmetic::plain };
    if (fusedarithmetic::isAvailable())
        fastForms.push_back (Arithmetic::fused);
    for (const auto arithmetic : fastForms)
    {
        const auto fast = render<Model> (factorIndex, arithmetic);
        float worst = 0.0f, peak = 0.0f;
        for (size_t i = 0; i < reference.left.size(); ++i)
        {
            worst = std::max ({ worst, std::abs (fast.left[i] - reference.left[i]),
                                std::abs (fast.right[i] - reference.right[i]) });
            peak = std::max ({ peak, std::abs (reference.left[i]), std::abs (reference.right[i]) });
        }
        EXPECT_GT (peak, 0.05f); // the chain sounds at all
        EXPECT_LE (worst, tolerance) << "factor index " << factorIndex << ", " << describe (arithmetic);
        std::printf ("  factor index %d, %s: largest difference %.3g (peak %.3g)\n", factorIndex,
                     describe (arithmetic), worst, peak);
    }
}
} // namespace

TEST (OptimisedArithmetic, ModelASoundsAsTheReference)
{
    expectSameSound<MBMVC1Model> (0);
    expectSameSound<MBMVC1Model> (3);
}

TEST (OptimisedArithmetic, ModelBSoundsAsTheReference)
{
    expectSameSound<MBMVC2Model> (0);
    expectSameSound<MBMVC2Model> (3);
}

TEST (OptimisedArithmetic, ModelCSoundsAsTheReference)
{
    expectSameSound<MBMVC3Model> (0);
    expectSameSound<MBMVC3Model> (3);
}
