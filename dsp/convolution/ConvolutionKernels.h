// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// The convolution's two inner loops, each in a four-wide form (SSE, or whatever the target
// has) and, on x86-64 where the CPU has AVX2, an eight-wide form chosen once at start-up.
// Neither form contracts multiplies and adds, and every output takes the same operations in
// the same order in both, so both give the same bits.

// The eight-wide forms are built on x86-64 with GCC or Clang, not on Windows (GCC there does
// not align the stack for 32-byte spills).
#if defined(__x86_64__) && !defined(_WIN32)
#define CELLARO_WIDE_KERNELS 1
#else
#define CELLARO_WIDE_KERNELS 0
#endif

namespace convolutionkernels
{
/** The direct head over a run: out[i] = sum over j < length of taps[j] x line[i + j] for
    i < n, summed in tap order. line holds the length - 1 inputs before the run, then the
    run; up to 31 values past it are read and up to 31 outputs past n may be written (the
    grouping never changes an output's bits). */
void convolveHead (const float* line, const float* taps, float* out, int n, int length) noexcept;

/** Spectral sum over partitions in the split layout (numBins real parts, then numBins
    imaginary parts; numBins a multiple of 8): sum over k < numPartitions of
    inputs[k] x (partitions + k x stride), bin by bin, products as a x b with
    (ar br - ai bi, ai br + ar bi), added in partition order. Written to out interleaved
    (re, im per bin), 2 x numBins floats. */
void sumProducts (const float* const* inputs, const float* partitions, size_t stride, int numPartitions,
                  int numBins, float* out) noexcept;

/** The four-wide forms, whatever the CPU (for tests). */
void convolveHeadNarrow (const float* line, const float* taps, float* out, int n, int length) noexcept;
void sumProductsNarrow (const float* const* inputs, const float* partitions, size_t stride, int numPartitions,
                        int numBins, float* out) noexcept;

/** True when the eight-wide forms are built in and the CPU runs them; they are then what
    convolveHead() and sumProducts() use. */
bool hasWideForms() noexcept;
} // namespace convolutionkernels
