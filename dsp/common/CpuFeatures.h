// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The processor features that choose between code paths (the fused arithmetic, the four-wide
// forms and their AVX-512VL build, the convolution's eight-wide kernels): detected once, in one
// place, so that everything that chooses a path and everything that names the chosen paths
// (the render hashes a machine checks) agree. Only where this build has paths for them (x86-64
// with GCC or Clang, not Windows); elsewhere none.
//
// CELLARO_CPU_FEATURES in the environment narrows them (never widens): "fma+avx2" runs the
// paths of a processor without AVX-512VL, "none" the plain ones. Read once, at load; for
// comparing the paths on one machine.
namespace cpufeatures
{
/** Fused multiply-add (FMA3). */
bool hasFma() noexcept;
/** 256-bit integer and floating-point vectors. */
bool hasAvx2() noexcept;
/** AVX-512 Foundation with the 128- and 256-bit forms (VL): 32 vector registers. */
bool hasAvx512vl() noexcept;

/** The features above that this processor has, as "fma+avx2+avx512vl", or "none". */
std::string key();
} // namespace cpufeatures
