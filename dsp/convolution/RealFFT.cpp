#include "dsp/convolution/RealFFT.h"

#include <fftw3.h>

#include <cassert>
#include <cstring>
#include <mutex>
#include <new>

namespace
{
// FFTW's planner keeps global state; every plan creation and destruction goes through here.
std::mutex& plannerLock()
{
    static std::mutex lock;
    return lock;
}

int roundUpToAlignment (int numFloats)
{
    return (numFloats + RealFFT::alignmentFloats - 1) / RealFFT::alignmentFloats * RealFFT::alignmentFloats;
}
} // namespace

RealFFT::RealFFT (int sizeIn)
    : size (sizeIn)
    , spectrumSize (roundUpToAlignment (sizeIn + 2))
{
    assert (size >= 2 && (size & (size - 1)) == 0);

    float* time = allocate ((size_t) size);
    float* spectrum = allocate ((size_t) spectrumSize);
    {
        const std::lock_guard<std::mutex> lock (plannerLock());
        // Estimated plans: no measuring at construction, and the same plan on every run.
        forwardPlan =
            fftwf_plan_dft_r2c_1d (size, time, reinterpret_cast<fftwf_complex*> (spectrum), FFTW_ESTIMATE);
        inversePlan =
            fftwf_plan_dft_c2r_1d (size, reinterpret_cast<fftwf_complex*> (spectrum), time, FFTW_ESTIMATE);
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

void RealFFT::forward (const float* input, float* spectrum) const noexcept
{
    // r2c leaves its input alone; FFTW's signature just lacks the const.
    fftwf_execute_dft_r2c (static_cast<fftwf_plan> (forwardPlan), const_cast<float*> (input),
                           reinterpret_cast<fftwf_complex*> (spectrum));
}

void RealFFT::inverse (float* spectrum, float* output) const noexcept
{
    fftwf_execute_dft_c2r (static_cast<fftwf_plan> (inversePlan), reinterpret_cast<fftwf_complex*> (spectrum),
                           output);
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
