// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/convolution/ConvolutionKernels.h"

#include "dsp/common/CpuFeatures.h"

#include <cstring>

#if !defined(__GNUC__)
#error "the convolution kernels need the GCC/Clang vector extension"
#endif

namespace
{
// Four floats in one 16-byte value. The vector extension applies +, - and * lane by lane, and
// adding a scalar adds it to every lane.
typedef float Vec4 __attribute__ ((vector_size (16)));
#if CELLARO_WIDE_KERNELS
// Eight-lane type. It appears only inside kernels compiled with the avx2 target attribute.
typedef float Vec8 __attribute__ ((vector_size (32)));
#endif

// Written out in each kernel rather than as helpers returning vectors, so the eight-wide
// type never crosses a function boundary built without AVX.
#define CELLARO_LOAD(V, v, p)                                                                                \
    V v;                                                                                                     \
    std::memcpy (&v, (p), sizeof (V))
// memcpy lets the pointers have any alignment. sizeof(v) writes exactly one vector's floats.
#define CELLARO_STORE(p, v) std::memcpy ((p), &(v), sizeof (v))

// Computes `width` outputs per vector, each lane summing its own output over taps 0..length-1 in
// order. The main loop runs while more than half a group remains and then writes a full group. For
// example, with width 8 and n = 40, 40 > 32, so it writes 64 outputs, 24 past n. The tail loop
// then steps 2 × width. This is where the header's limit of 31 outputs (and inputs) past the run
// comes from.
template <typename V>
__attribute__ ((always_inline)) inline void headKernel (const float* line, const float* taps, float* out,
                                                        int n, int length) noexcept
{
    constexpr int width = (int) (sizeof (V) / sizeof (float));
    // 32 outputs per group for the four-wide form, 64 for the eight-wide.
    constexpr int group = 8 * width;
    int i = 0;
    // Eight independent sums per group keep the adder busy; the last few outputs go two
    // vectors at a time.
    for (; n - i > group / 2; i += group)
    {
        V a[8] = {};
        const float* x = line + i;
        for (int j = 0; j < length; ++j)
        {
            // Broadcasts tap j to every lane.
            const V t = V{} + taps[j];
            for (int v = 0; v < 8; ++v)
            {
                CELLARO_LOAD (V, xv, x + j + width * v);
                // Lane k of a[v] is output i + width × v + k. Every output adds its taps in the
                // same j order, whichever loop handles it, so its bits do not depend on the
                // grouping.
                a[v] += t * xv;
            }
        }
        for (int v = 0; v < 8; ++v)
            CELLARO_STORE (out + i + width * v, a[v]);
    }
    // Remaining outputs, two vectors at a time. It may run past n by up to 2 × width - 1.
    for (; i < n; i += 2 * width)
    {
        V a0 = {}, a1 = {};
        const float* x = line + i;
        for (int j = 0; j < length; ++j)
        {
            const V t = V{} + taps[j];
            CELLARO_LOAD (V, x0, x + j);
            CELLARO_LOAD (V, x1, x + j + width);
            a0 += t * x0;
            a1 += t * x1;
        }
        CELLARO_STORE (out + i, a0);
        CELLARO_STORE (out + i + width, a1);
    }
}

// Per bin, a complex multiply-accumulate over all partitions in the split layout. Each pass keeps
// sums for 8 bins in registers, so numBins must be a multiple of 8 or loads run past the end.
template <typename V>
__attribute__ ((always_inline)) inline void
productKernel (const float* const* inputs, const float* partitions, size_t stride, int numPartitions,
               int numBins, float* out) noexcept
{
    constexpr int width = (int) (sizeof (V) / sizeof (float));
    const int n = numBins;
    // Eight bins at a time: their sums stay in registers over all partitions.
    for (int b = 0; b < n; b += 8)
    {
        // 2 vectors per pass for the four-wide form, 1 for the eight-wide.
        constexpr int vectors = 8 / width;
        V re[vectors], im[vectors];
        for (int v = 0; v < vectors; ++v)
        {
            const int at = b + width * v;
            CELLARO_LOAD (V, xr, inputs[0] + at);
            CELLARO_LOAD (V, xi, inputs[0] + n + at);
            CELLARO_LOAD (V, hr, partitions + at);
            CELLARO_LOAD (V, hi, partitions + n + at);
            // The sums start from partition 0's product rather than from zero.
            re[v] = xr * hr - xi * hi;
            im[v] = xi * hr + xr * hi;
        }
        for (int k = 1; k < numPartitions; ++k)
        {
            const float* x = inputs[k] + b;
            // Partition k starts k × stride floats in. The size_t cast keeps the product out of
            // int.
            const float* h = partitions + (size_t) k * stride + (size_t) b;
            for (int v = 0; v < vectors; ++v)
            {
                CELLARO_LOAD (V, ar, x + width * v);
                CELLARO_LOAD (V, ai, x + n + width * v);
                CELLARO_LOAD (V, br, h + width * v);
                CELLARO_LOAD (V, bi, h + n + width * v);
                re[v] += ar * br - ai * bi;
                im[v] += ai * br + ar * bi;
            }
        }
        // Interleaved output, so bin b goes to out[2b] and out[2b + 1].
        float* o = out + 2 * b;
        if constexpr (width == 4)
        {
            for (int v = 0; v < vectors; ++v)
            {
                // Indices 0-3 pick re and 4-7 pick im, so low is re0, im0, re1, im1 and high is
                // the next two bins.
                const V low = __builtin_shufflevector (re[v], im[v], 0, 4, 1, 5);
                const V high = __builtin_shufflevector (re[v], im[v], 2, 6, 3, 7);
                CELLARO_STORE (o + 8 * v, low);
                CELLARO_STORE (o + 8 * v + 4, high);
            }
        }
        else
        {
            // With eight lanes, indices 8-15 pick im, so the four bins 0-3 go to low and bins 4-7
            // to high.
            const V low = __builtin_shufflevector (re[0], im[0], 0, 8, 1, 9, 2, 10, 3, 11);
            const V high = __builtin_shufflevector (re[0], im[0], 4, 12, 5, 13, 6, 14, 7, 15);
            CELLARO_STORE (o, low);
            CELLARO_STORE (o + 8, high);
        }
    }
}

#if CELLARO_WIDE_KERNELS
// The target attribute lets this function use AVX2 registers whatever the file's base target. It
// is called only when wideForms is true.
__attribute__ ((target ("avx2"))) void convolveHeadWide (const float* line, const float* taps, float* out,
                                                         int n, int length) noexcept
{
    headKernel<Vec8> (line, taps, out, n, length);
}

__attribute__ ((target ("avx2"))) void sumProductsWide (const float* const* inputs, const float* partitions,
                                                        size_t stride, int numPartitions, int numBins,
                                                        float* out) noexcept
{
    productKernel<Vec8> (inputs, partitions, stride, numPartitions, numBins, out);
}

bool detectWideForms() noexcept
{
    // The result feeds wideForms below, which is set once during static initialisation.
    return cpufeatures::hasAvx2();
}

// Decided during static initialisation, never on the audio thread.
const bool wideForms = detectWideForms();
#else
// Without the wide kernels, every call takes the four-wide path.
const bool wideForms = false;
#endif

#undef CELLARO_LOAD
#undef CELLARO_STORE
} // namespace

namespace convolutionkernels
{
// Available on every target; the dispatchers fall back to it.
void convolveHeadNarrow (const float* line, const float* taps, float* out, int n, int length) noexcept
{
    headKernel<Vec4> (line, taps, out, n, length);
}

void sumProductsNarrow (const float* const* inputs, const float* partitions, size_t stride, int numPartitions,
                        int numBins, float* out) noexcept
{
    productKernel<Vec4> (inputs, partitions, stride, numPartitions, numBins, out);
}

bool hasWideForms() noexcept
{
    return wideForms;
}

// Picks the form from the flag fixed at start-up, so no detection runs per call.
void convolveHead (const float* line, const float* taps, float* out, int n, int length) noexcept
{
#if CELLARO_WIDE_KERNELS
    if (wideForms)
    {
        convolveHeadWide (line, taps, out, n, length);
        return;
    }
#endif
    convolveHeadNarrow (line, taps, out, n, length);
}

// Same dispatch as convolveHead.
void sumProducts (const float* const* inputs, const float* partitions, size_t stride, int numPartitions,
                  int numBins, float* out) noexcept
{
#if CELLARO_WIDE_KERNELS
    if (wideForms)
    {
        sumProductsWide (inputs, partitions, stride, numPartitions, numBins, out);
        return;
    }
#endif
    sumProductsNarrow (inputs, partitions, stride, numPartitions, numBins, out);
}
} // namespace convolutionkernels
