// SPDX-License-Identifier: GPL-3.0-or-later
// The convolution set against a plain uniformly partitioned FFTW convolver with the same
// impulse, in host blocks of 256 samples (the set's stages run sample-exact through them) and
// of 512 and 1024 (at 48 kHz whole blocks of stage 2). The counter "rtf" is seconds of
// processing per second of audio: 0.02 is 2 % of one core.
#include "dsp/convolution/ConvolutionSet.h"
#include "tests/dsp/convolution/RandomSignal.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <complex>
#include <random>
#include <vector>

namespace
{
// The largest host block in blockCases; it sizes the accumulator's starting capacity, since a
// block of 1024 gives 1025 bins.
constexpr int maxBlockSize = 1024;

// Items count every channel's samples. The rtf counter is divided by the elapsed time (kIsRate)
// and then inverted (kInvert), so it reads as processing seconds per audio second. For example,
// 256 samples at 48 kHz are 5.33 ms of audio, so 0.107 ms per iteration gives 0.02.
void setRealTimeFactor (benchmark::State& state, double rate, int channels, int blockSize)
{
    state.SetItemsProcessed ((int64_t) state.iterations() * blockSize * channels);
    const double audioSeconds = (double) state.iterations() * blockSize / rate;
    state.counters["rtf"] =
        benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Uniformly partitioned overlap-save with a frequency-domain delay line: partitions of
// blockSize taps, FFT of twice that, one block of latency. The textbook reference.
class ReferenceConvolver
{
public:
    // A real FFT of size 2N gives N + 1 bins, and partitions rounds up. With 8192 taps in blocks
    // of 256 that is 32 partitions of 257 bins; with 4096 taps in blocks of 1024 it is 4.
    ReferenceConvolver (const std::vector<float>& impulse, int taps, int blockSizeIn)
        : blockSize (blockSizeIn)
        , size (2 * blockSizeIn)
        , bins (blockSize + 1)
        , partitions ((taps + blockSize - 1) / blockSize)
    {
        // Both plans are bound to these two buffers, so every fftwf_execute reads and writes time
        // and spectrum. The constructor reuses them to transform the filter partitions before any
        // block arrives.
        time = fftwf_alloc_real ((size_t) size);
        spectrum = fftwf_alloc_complex ((size_t) bins);
        forward = fftwf_plan_dft_r2c_1d (size, time, spectrum, FFTW_ESTIMATE);
        inverse = fftwf_plan_dft_c2r_1d (size, spectrum, time, FFTW_ESTIMATE);

        filters.assign ((size_t) (partitions * bins), {});
        delayLine.assign ((size_t) (partitions * bins), {});
        window.assign ((size_t) size, 0.0f);
        for (int p = 0; p < partitions; ++p)
        {
            // Each partition's taps fill the first half of the zero-padded 2N frame, so an
            // N-sample block convolved with N taps fits without wrapping. Dividing by size folds
            // in the normalisation that FFTW's inverse transform leaves out.
            std::fill (time, time + size, 0.0f);
            for (int i = 0; i < blockSize && p * blockSize + i < taps; ++i)
                time[i] = impulse[(size_t) (p * blockSize + i)] / (float) size;
            fftwf_execute (forward);
            for (int k = 0; k < bins; ++k)
                filters[(size_t) (p * bins + k)] = { spectrum[k][0], spectrum[k][1] };
        }
    }

    ~ReferenceConvolver()
    {
        fftwf_destroy_plan (forward);
        fftwf_destroy_plan (inverse);
        fftwf_free (time);
        fftwf_free (spectrum);
    }

    void process (float* samples) noexcept
    {
        // Overlap-save window: the previous block slides to the front and the new block fills the
        // back, so each transform covers 2N input samples.
        std::copy (window.begin() + blockSize, window.end(), window.begin());
        std::copy (samples, samples + blockSize, window.begin() + blockSize);
        std::copy (window.begin(), window.end(), time);
        fftwf_execute (forward);

        // Head steps backwards and wraps: with 4 partitions, 0 becomes 3. Slot head then holds the
        // newest spectrum, and (head + p) % partitions holds the spectrum from p blocks ago, which
        // pairs it with filter partition p.
        head = (head + partitions - 1) % partitions;
        for (int k = 0; k < bins; ++k)
            delayLine[(size_t) (head * bins + k)] = { spectrum[k][0], spectrum[k][1] };

        // Because bins never exceeds the capacity reserved at construction, assign zeroes the sum
        // without reallocating inside the timed loop.
        std::vector<std::complex<float>>& sum = accumulator;
        sum.assign ((size_t) bins, {});
        for (int p = 0; p < partitions; ++p)
        {
            const auto* x = &delayLine[(size_t) (((head + p) % partitions) * bins)];
            const auto* h = &filters[(size_t) (p * bins)];
            // Written out: std::complex's operator* checks for NaN and infinities.
            for (int k = 0; k < bins; ++k)
                sum[(size_t) k] = {
                    sum[(size_t) k].real() + x[k].real() * h[k].real() - x[k].imag() * h[k].imag(),
                    sum[(size_t) k].imag() + x[k].real() * h[k].imag() + x[k].imag() * h[k].real()
                };
        }
        // The summed spectrum goes back into FFTW's buffer, because the inverse plan is bound to
        // it.
        for (int k = 0; k < bins; ++k)
        {
            spectrum[k][0] = sum[(size_t) k].real();
            spectrum[k][1] = sum[(size_t) k].imag();
        }
        fftwf_execute (inverse);
        // The first half of the inverse is circularly aliased and is dropped; only the second half
        // is valid output.
        std::copy (time + blockSize, time + size, samples);
    }

private:
    const int blockSize, size, bins, partitions;
    float* time;
    fftwf_complex* spectrum;
    fftwf_plan forward, inverse;
    std::vector<std::complex<float>> filters, delayLine,
        accumulator = std::vector<std::complex<float>> ((size_t) maxBlockSize + 1);
    std::vector<float> window;
    int head = 0;
};

// Arguments are rate, channels and block. The impulse has the set's own length for the rate, is
// staged and published once, and takeOver runs inside the loop, so its cost is timed with every
// block.
void BM_ConvolutionSet (benchmark::State& state)
{
    const double rate = (double) state.range (0);
    const int channels = (int) state.range (1);
    const int blockSize = (int) state.range (2);
    ConvolutionSet set;
    set.setSampleRate (rate);
    const auto left = randomSignal ((size_t) set.getImpulseLength(), 1u);
    const auto right = randomSignal ((size_t) set.getImpulseLength(), 2u);
    set.stage (left.data(), right.data(), set.getImpulseLength());
    set.publish();

    // Blocks are processed in place and never refilled, so each iteration convolves the previous
    // output; this is enough for timing.
    auto l = randomSignal (blockSize, 3u), r = randomSignal (blockSize, 4u);
    for (auto _ : state)
    {
        set.takeOver();
        if (channels == 2)
            set.processStereo (l.data(), r.data(), blockSize);
        else
            set.processMono (l.data(), blockSize);
        benchmark::DoNotOptimize (l.data());
    }
    setRealTimeFactor (state, rate, channels, blockSize);
}

void BM_ReferenceConvolver (benchmark::State& state)
{
    const double rate = (double) state.range (0);
    const int channels = (int) state.range (1);
    const int blockSize = (int) state.range (2);
    // The tap count switches at the set's lowRateLimit.
    const int taps = rate < ConvolutionSet::lowRateLimit ? 4096 : 8192;
    ReferenceConvolver left (randomSignal ((size_t) taps, 1u), taps, blockSize);
    ReferenceConvolver right (randomSignal ((size_t) taps, 2u), taps, blockSize);

    auto l = randomSignal (blockSize, 3u), r = randomSignal (blockSize, 4u);
    for (auto _ : state)
    {
        left.process (l.data());
        // A mono case runs only the left convolver, so it costs one channel.
        if (channels == 2)
            right.process (r.data());
        benchmark::DoNotOptimize (l.data());
    }
    setRealTimeFactor (state, rate, channels, blockSize);
}
} // namespace

// Three block sizes, two rates and two channel counts give 12 cases, registered in the same order
// for both benchmarks so their rows pair up.
void blockCases (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "rate", "channels", "block" });
    for (int64_t block : { 256, 512, 1024 })
        for (int64_t rate : { 48000, 96000 })
            for (int64_t channels : { 1, 2 })
                b->Args ({ rate, channels, block });
}

BENCHMARK (BM_ConvolutionSet)->Apply (blockCases);
BENCHMARK (BM_ReferenceConvolver)->Apply (blockCases);

BENCHMARK_MAIN();
