// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/convolution/RealFFT.h"

#include "dsp/convolution/ConvolutionKernels.h"

#include <fftw3.h>

#include <cassert>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>

namespace
{
constexpr double radiansPerTurn = 6.283185307179586476925;

// FFTW's planner keeps global state; every plan creation and destruction goes through here.
std::mutex& plannerLock()
{
    static std::mutex lock;
#if CELLARO_SHARED_FFTW
    // A shared FFTW is also the planner of whatever else in the process uses it (another
    // plug-in, on a thread of its own), which this lock does not reach: FFTW's own lock around
    // every planner call, installed once per process, does.
    static const bool plannerLocks = (fftwf_make_planner_thread_safe(), true);
    (void) plannerLocks;
#endif
    return lock;
}

int roundUpToAlignment (int numFloats)
{
    return (numFloats + RealFFT::alignmentFloats - 1) / RealFFT::alignmentFloats * RealFFT::alignmentFloats;
}
} // namespace

RealFFT::RealFFT (int sizeIn)
    : size (sizeIn)
    , half (sizeIn / 2)
    , spectrumSize (roundUpToAlignment (sizeIn + 2))
    , twiddles (new float[4 * (size_t) (half / 2 + 2)]())
{
    assert (size >= 2 && (size & (size - 1)) == 0);

    // W^k = exp (-2 pi i k / N) for k <= N/4, in double and rounded once (N/4 is exactly -i),
    // laid out like the bins they multiply: cosines at [2k] and [2k + 1], then the sines as
    // (sin, -sin) pairs.
    const int quarter = half / 2;
    float* cosines = twiddles.get();
    float* sines = cosines + 2 * (quarter + 2);
    for (int k = 1; k <= quarter; ++k)
    {
        const double angle = radiansPerTurn * (double) k / (double) size;
        const float c = k == quarter ? 0.0f : (float) std::cos (angle);
        const float si = k == quarter ? 1.0f : (float) std::sin (angle);
        cosines[2 * k] = cosines[2 * k + 1] = c;
        sines[2 * k] = si;
        sines[2 * k + 1] = -si;
    }

    float* time = allocate ((size_t) size);
    float* spectrum = allocate ((size_t) spectrumSize);
    {
        const std::lock_guard<std::mutex> lock (plannerLock());
        // Estimated plans: no measuring at construction, and the same plan on every run.
        auto* t = reinterpret_cast<fftwf_complex*> (time);
        auto* s = reinterpret_cast<fftwf_complex*> (spectrum);
        forwardPlan = fftwf_plan_dft_1d (half, t, s, FFTW_FORWARD, FFTW_ESTIMATE);
        inversePlan = fftwf_plan_dft_1d (half, s, t, FFTW_BACKWARD, FFTW_ESTIMATE);
    }
    release (spectrum);
    release (time);
    if (forwardPlan == nullptr || inversePlan == nullptr)
        throw std::bad_alloc();
}

RealFFT::~RealFFT()
{
    const std::lock_guard<std::mutex> lock (plannerLock());
    fftwf_destroy_plan (static_cast<fftwf_plan> (forwardPlan));
    fftwf_destroy_plan (static_cast<fftwf_plan> (inversePlan));
}

namespace
{
// Two bins a vector, (re, im, re, im); four where the convolution kernels' eight-wide forms
// are built and the CPU runs them.
typedef float Vec4 __attribute__ ((vector_size (16)));
#if CELLARO_WIDE_KERNELS
typedef float Vec8 __attribute__ ((vector_size (32)));
#endif

// The two forms, written once for either width. Vectors go by reference, so that the
// eight-wide type never crosses a function boundary built without AVX; every lane's
// arithmetic is a single bin's, so a bin's bits do not depend on the width it went at.
//   forward, Z to X:  E = (Z[k] + conj Z[m]) / 2,  O = (Z[k] - conj Z[m]) / 2i,  T = W^k O,
//                     X[k] = E + T,  X[m] = conj (E - T);
//   inverse, X to Z:  F = X[k] + conj X[m],  G = (X[k] - conj X[m]) W^-k,
//                     Z[k] = F + i G,  Z[m] = conj (F - i G).
// low holds bins k.., high bins m.. lined up with them (m = N/2 - k); the results replace them.
template <bool isForward, typename V>
__attribute__ ((always_inline)) inline void mirroredBins (V& low, V& high, const V& cosines,
                                                          const V& sines) noexcept
{
    const V sum = low + high, difference = low - high;
    V conjugating, swapped;
    if constexpr (sizeof (V) == 4 * sizeof (float))
        conjugating = V{ 1.0f, -1.0f, 1.0f, -1.0f };
    else
        conjugating = V{ 1.0f, -1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f, -1.0f };
    // Real parts of sum with imaginary parts of difference, and the other way round.
    V sumWithDifference, differenceWithSum;
    if constexpr (sizeof (V) == 4 * sizeof (float))
    {
        sumWithDifference = __builtin_shufflevector (sum, difference, 0, 5, 2, 7);
        differenceWithSum = __builtin_shufflevector (difference, sum, 0, 5, 2, 7);
    }
    else
    {
        sumWithDifference = __builtin_shufflevector (sum, difference, 0, 9, 2, 11, 4, 13, 6, 15);
        differenceWithSum = __builtin_shufflevector (difference, sum, 0, 9, 2, 11, 4, 13, 6, 15);
    }
    if constexpr (isForward)
    {
        // (a + c, b - d) / 2 and (b + d, c - a) / 2 for Z[k] = (a, b), Z[m] = (c, d).
        const V halves = V{} + 0.5f;
        const V e = halves * sumWithDifference;
        V o;
        if constexpr (sizeof (V) == 4 * sizeof (float))
            o = __builtin_shufflevector (sum, difference, 1, 4, 3, 6);
        else
            o = __builtin_shufflevector (sum, difference, 1, 8, 3, 10, 5, 12, 7, 14);
        o = halves * o * conjugating;
        if constexpr (sizeof (V) == 4 * sizeof (float))
            swapped = __builtin_shufflevector (o, o, 1, 0, 3, 2);
        else
            swapped = __builtin_shufflevector (o, o, 1, 0, 3, 2, 5, 4, 7, 6);
        const V t = cosines * o + sines * swapped;
        low = e + t;
        high = (e - t) * conjugating;
    }
    else
    {
        const V f = sumWithDifference, d = differenceWithSum;
        if constexpr (sizeof (V) == 4 * sizeof (float))
            swapped = __builtin_shufflevector (d, d, 1, 0, 3, 2);
        else
            swapped = __builtin_shufflevector (d, d, 1, 0, 3, 2, 5, 4, 7, 6);
        const V g = cosines * d - sines * swapped;
        if constexpr (sizeof (V) == 4 * sizeof (float))
            swapped = __builtin_shufflevector (g, g, 1, 0, 3, 2);
        else
            swapped = __builtin_shufflevector (g, g, 1, 0, 3, 2, 5, 4, 7, 6);
        const V ig = swapped * -conjugating; // i G = (-G.im, G.re)
        low = f + ig;
        high = (f - ig) * conjugating;
    }
}

// Bins k.. and their mirrors, as many as a vector holds, while the two ends stay apart; k and m
// move on past them. The mirrors are loaded from m - bins + 1 on and reversed to line up.
template <bool isForward, typename V>
__attribute__ ((always_inline)) inline void mirroredRuns (float* x, int& k, int& m, const float* cosines,
                                                          const float* sines) noexcept
{
    constexpr int bins = (int) (sizeof (V) / (2 * sizeof (float)));
    for (; k + bins - 1 < m - (bins - 1); k += bins, m -= bins)
    {
        V low, loaded, high, c, s;
        std::memcpy (&low, x + 2 * k, sizeof (V));
        std::memcpy (&loaded, x + 2 * (m - bins + 1), sizeof (V));
        std::memcpy (&c, cosines + 2 * k, sizeof (V));
        std::memcpy (&s, sines + 2 * k, sizeof (V));
        if constexpr (bins == 2)
            high = __builtin_shufflevector (loaded, loaded, 2, 3, 0, 1);
        else
            high = __builtin_shufflevector (loaded, loaded, 6, 7, 4, 5, 2, 3, 0, 1);
        mirroredBins<isForward> (low, high, c, s);
        if constexpr (bins == 2)
            loaded = __builtin_shufflevector (high, high, 2, 3, 0, 1);
        else
            loaded = __builtin_shufflevector (high, high, 6, 7, 4, 5, 2, 3, 0, 1);
        std::memcpy (x + 2 * k, &low, sizeof (V));
        std::memcpy (x + 2 * (m - bins + 1), &loaded, sizeof (V));
    }
}

// Bins 1 .. N/4 and their mirrors in place: two at a time, the last one at a time (in the
// lower half of a vector; k == m there is the bin N/4, its own mirror).
template <bool isForward>
void mirroredNarrow (float* x, int k, int m, const float* cosines, const float* sines) noexcept
{
    mirroredRuns<isForward, Vec4> (x, k, m, cosines, sines);
    for (; k <= m; ++k, --m)
    {
        Vec4 low{ x[2 * k], x[2 * k + 1], 0.0f, 0.0f }, high{ x[2 * m], x[2 * m + 1], 0.0f, 0.0f };
        const Vec4 c{ cosines[2 * k], cosines[2 * k + 1], 0.0f, 0.0f };
        const Vec4 s{ sines[2 * k], sines[2 * k + 1], 0.0f, 0.0f };
        mirroredBins<isForward> (low, high, c, s);
        x[2 * m] = high[0];
        x[2 * m + 1] = high[1];
        x[2 * k] = low[0];
        x[2 * k + 1] = low[1];
    }
}

#if CELLARO_WIDE_KERNELS
template <bool isForward>
__attribute__ ((target ("avx2"))) void mirroredWide (float* x, int half, const float* cosines,
                                                     const float* sines) noexcept
{
    int k = 1, m = half - 1;
    mirroredRuns<isForward, Vec8> (x, k, m, cosines, sines);
    mirroredNarrow<isForward> (x, k, m, cosines, sines);
}

#endif

template <bool isForward>
void overMirroredBins (float* x, int half, const float* cosines, const float* sines) noexcept
{
#if CELLARO_WIDE_KERNELS
    if (convolutionkernels::hasWideForms())
        return mirroredWide<isForward> (x, half, cosines, sines);
#endif
    mirroredNarrow<isForward> (x, 1, half - 1, cosines, sines);
}
} // namespace

// The N real inputs, read as N/2 complex ones z[n] = x[2n] + i x[2n+1], go through one
// complex transform of half the length, Z. Bins k and m = N/2 - k of Z hold the even and the
// odd samples' spectra E and O mixed; mirroredBins() takes them apart and joins them with the
// twiddle W^k.
void RealFFT::forward (const float* input, float* spectrum) const noexcept
{
    // An out-of-place complex transform leaves its input alone; FFTW's signature lacks the const.
    fftwf_execute_dft (static_cast<fftwf_plan> (forwardPlan),
                       reinterpret_cast<fftwf_complex*> (const_cast<float*> (input)),
                       reinterpret_cast<fftwf_complex*> (spectrum));
    float* x = spectrum;
    const float z0r = x[0], z0i = x[1];
    x[0] = z0r + z0i;
    x[1] = 0.0f;
    x[2 * half] = z0r - z0i;
    x[2 * half + 1] = 0.0f;

    const float* cosines = twiddles.get();
    overMirroredBins<true> (x, half, cosines, cosines + 2 * (half / 2 + 2));
}

// The forward's steps backwards, unscaled: bins k and m = N/2 - k give bin k of a half-length
// spectrum whose inverse holds the even outputs in its real parts and the odd ones in its
// imaginary parts:  Z[k] = F + i G,  F = X[k] + conj X[m],  G = (X[k] - conj X[m]) W^-k.
void RealFFT::inverse (float* spectrum, float* output) const noexcept
{
    float* x = spectrum;
    const float dc = x[0], nyquist = x[2 * half];
    x[0] = dc + nyquist;
    x[1] = dc - nyquist;
    const float* cosines = twiddles.get();
    overMirroredBins<false> (x, half, cosines, cosines + 2 * (half / 2 + 2));
    fftwf_execute_dft (static_cast<fftwf_plan> (inversePlan), reinterpret_cast<fftwf_complex*> (spectrum),
                       reinterpret_cast<fftwf_complex*> (output));
}

float* RealFFT::allocate (size_t numFloats)
{
    auto* buffer = static_cast<float*> (fftwf_malloc (sizeof (float) * (numFloats > 0 ? numFloats : 1)));
    if (buffer == nullptr)
        throw std::bad_alloc();
    std::memset (buffer, 0, sizeof (float) * numFloats);
    return buffer;
}

void RealFFT::release (float* buffer) noexcept
{
    fftwf_free (buffer);
}
