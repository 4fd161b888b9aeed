// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>

// Real FFT of a power-of-two length N: FFTW's complex transform of length N/2 (single
// precision), with the real input's symmetry unfolded here.
//
// Spectrum layout: the N/2 + 1 bins interleaved as (re, im) pairs, bin k at [2k] and
// [2k + 1]; the imaginary parts of bin 0 and bin N/2 are zero. The buffer is padded to
// getSpectrumSize() floats so that consecutive spectra keep the alignment the plans were
// made for. The inverse is unscaled: inverse (forward (x)) = N x.
//
// Plans are made in the constructor and destroyed in the destructor under one process-wide
// lock (FFTW's planner is not thread-safe), so construct and destroy off the audio thread.
// forward() and inverse() are thread-safe on distinct buffers, allocation- and lock-free.
// Every buffer passed to them must come from allocate() (plus whole multiples of
// alignmentFloats), since the plans assume its alignment.
class RealFFT
{
public:
    /** Floats per alignment unit of buffers handed to the transforms (64 bytes). */
    static constexpr int alignmentFloats = 16;

    explicit RealFFT (int size);
    ~RealFFT();

    RealFFT (const RealFFT&) = delete;
    RealFFT& operator= (const RealFFT&) = delete;

    int getSize() const noexcept { return size; }

    /** Floats one spectrum occupies: N + 2 rounded up to a multiple of alignmentFloats. */
    int getSpectrumSize() const noexcept { return spectrumSize; }

    /** N real inputs to N/2 + 1 complex bins; the input is left unchanged. */
    void forward (const float* input, float* spectrum) const noexcept;

    /** N/2 + 1 complex bins to N real outputs, unscaled. Overwrites the spectrum. */
    void inverse (float* spectrum, float* output) const noexcept;

    /** Zeroed buffer of numFloats with the alignment the plans need; free with release(). */
    static float* allocate (size_t numFloats);
    static void release (float* buffer) noexcept;

private:
    int size, half;
    int spectrumSize;
    std::unique_ptr<float[]> twiddles; // cos and sin of 2 pi k / N for k <= N/4, paired per bin
    void* forwardPlan = nullptr;
    void* inversePlan = nullptr;
};
