#include "dsp/convolution/RealFFT.h"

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
typedef float Pair2 __attribute__ ((vector_size (16))); // two bins: (re, im, re, im)

Pair2 loadPair (const float* p) noexcept
{
    Pair2 v;
    std::memcpy (&v, p, sizeof (v));
    return v;
}

void storePair (float* p, Pair2 v) noexcept
{
    std::memcpy (p, &v, sizeof (v));
}

Pair2 swapBins (Pair2 v) noexcept
{
    return __builtin_shufflevector (v, v, 2, 3, 0, 1);
}
Pair2 swapParts (Pair2 v) noexcept
{
    return __builtin_shufflevector (v, v, 1, 0, 3, 2);
}

// Multiplying by this conjugates, or negates every imaginary part: exact either way.
const Pair2 conjugating{ 1.0f, -1.0f, 1.0f, -1.0f };

// Forward, Z to X (z: bins k.., zm: bins m.. lined up with them): E = (Z[k] + conj Z[m]) / 2,
// O = (Z[k] - conj Z[m]) / 2i, T = W^k O, X[k] = E + T, X[m] = conj (E - T).
inline void unfoldBins (Pair2 z, Pair2 zm, Pair2 cosines, Pair2 sines, Pair2& xk, Pair2& xm) noexcept
{
    const Pair2 sum = z + zm, difference = z - zm; // (a + c, b + d), (a - c, b - d)
    const Pair2 halves = Pair2{} + 0.5f;
    const Pair2 e = halves * __builtin_shufflevector (sum, difference, 0, 5, 2, 7);
    const Pair2 o = halves * __builtin_shufflevector (sum, difference, 1, 4, 3, 6) * conjugating;
    const Pair2 t = cosines * o + sines * swapParts (o);
    xk = e + t;
    xm = (e - t) * conjugating;
}

// Inverse, X to Z: F = X[k] + conj X[m], G = (X[k] - conj X[m]) W^-k, Z[k] = F + i G,
// Z[m] = conj (F - i G).
inline void foldBins (Pair2 x, Pair2 xm, Pair2 cosines, Pair2 sines, Pair2& zk, Pair2& zm) noexcept
{
    const Pair2 sum = x + xm, difference = x - xm; // (p + r, q + s), (p - r, q - s)
    const Pair2 f = __builtin_shufflevector (sum, difference, 0, 5, 2, 7);
    const Pair2 d = __builtin_shufflevector (difference, sum, 0, 5, 2, 7);
    const Pair2 g = cosines * d - sines * swapParts (d);
    const Pair2 ig = swapParts (g) * -conjugating; // (-g.im, g.re)
    zk = f + ig;
    zm = (f - ig) * conjugating;
}

// Runs a pair form over bins 1 .. N/4 and their mirrors m = N/2 - k in place: bins k, k + 1
// with m, m - 1 (loaded from m - 1 and swapped to line up) while the two ends stay apart,
// then one bin at a time in the lower half of a vector. Each lane's arithmetic is the same
// either way, so a bin's bits do not depend on which way it went.
template <typename Form>
inline void overMirroredBins (float* x, int half, const float* cosines, const float* sines,
                              Form form) noexcept
{
    int k = 1, m = half - 1;
    for (; k + 1 < m - 1; k += 2, m -= 2)
    {
        Pair2 low, high;
        form (loadPair (x + 2 * k), swapBins (loadPair (x + 2 * (m - 1))), loadPair (cosines + 2 * k),
              loadPair (sines + 2 * k), low, high);
        storePair (x + 2 * k, low);
        storePair (x + 2 * (m - 1), swapBins (high));
    }
    for (; k <= m; ++k, --m)
    {
        const Pair2 a{ x[2 * k], x[2 * k + 1], 0.0f, 0.0f }, b{ x[2 * m], x[2 * m + 1], 0.0f, 0.0f };
        const Pair2 c{ cosines[2 * k], cosines[2 * k + 1], 0.0f, 0.0f };
        const Pair2 s{ sines[2 * k], sines[2 * k + 1], 0.0f, 0.0f };
        Pair2 low, high;
        form (a, b, c, s, low, high);
        x[2 * m] = high[0]; // k == m: both hold the same bin
        x[2 * m + 1] = high[1];
        x[2 * k] = low[0];
        x[2 * k + 1] = low[1];
    }
}
} // namespace

// The N real inputs, read as N/2 complex ones z[n] = x[2n] + i x[2n+1], go through one
// complex transform of half the length, Z. Bins k and m = N/2 - k of Z hold the even and the
// odd samples' spectra E and O mixed; unfoldBins() takes them apart and joins them with the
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
    overMirroredBins (x, half, cosines, cosines + 2 * (half / 2 + 2), unfoldBins);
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
    overMirroredBins (x, half, cosines, cosines + 2 * (half / 2 + 2), foldBins);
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
