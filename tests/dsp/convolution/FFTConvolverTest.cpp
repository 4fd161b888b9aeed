// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/convolution/FFTConvolver.h"
#include "tests/dsp/convolution/RandomSignal.h"

#include <fftw3.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <iterator>
#include <random>
#include <thread>
#include <vector>

namespace
{
// The segment loaded into each convolver spans partitions × half taps, so at size 128 it is 7 × 64
// = 448 taps.
constexpr int partitions = 7;
// Third constructor argument for the parameterised tests; the block-path tests pass 8 instead.
constexpr int ringLength = 32;

// y[n] = sum_k x[n - k] h[k], in double.
std::vector<double> directConvolution (const std::vector<float>& x, const float* h, int taps)
{
    // Samples before index 0 count as silence, since k stops at n. The sum runs in double, so the
    // reference's own rounding stays far below the float tolerances it is checked with.
    std::vector<double> y (x.size(), 0.0);
    for (size_t n = 0; n < x.size(); ++n)
        for (int k = 0; k < taps && (size_t) k <= n; ++k)
            y[n] += (double) x[n - (size_t) k] * (double) h[k];
    return y;
}
} // namespace

// The inverse is expected to be unnormalised, so forward then inverse gives the input times the
// size. The spectrum is read as interleaved re/im pairs, with bin N/2's real part at index size.
TEST (RealFFT, InverseOfForwardIsScaledBySize)
{
    for (int size : { 16, 128, 2048 })
    {
        RealFFT fft (size);
        float* x = RealFFT::allocate ((size_t) size);
        // The spectrum buffer comes from the same allocator as the signal buffers and is released
        // with RealFFT::release, like them.
        float* spectrum = RealFFT::allocate ((size_t) fft.getSpectrumSize());
        float* back = RealFFT::allocate ((size_t) size);
        auto input = randomSignal ((size_t) size, 3u);
        std::copy (input.begin(), input.end(), x);

        fft.forward (x, spectrum);
        // Bin 0 is the plain sum, bin N/2 the alternating sum, both real.
        double sum = 0.0, alternating = 0.0;
        for (int i = 0; i < size; ++i)
        {
            sum += input[(size_t) i];
            alternating += (i % 2 == 0 ? 1.0 : -1.0) * input[(size_t) i];
        }
        EXPECT_NEAR (spectrum[0], sum, 1e-4);
        // Bin N/2 sits at index 2 × (N/2) = size, so at size 16 it is spectrum[16]. Index 1, the
        // imaginary part of bin 0, must be exactly zero.
        EXPECT_NEAR (spectrum[size], alternating, 1e-4);
        EXPECT_FLOAT_EQ (spectrum[1], 0.0f);

        fft.inverse (spectrum, back);
        for (int i = 0; i < size; ++i)
            EXPECT_NEAR (back[i] / (float) size, input[(size_t) i], 1e-5f) << size << " " << i;
        RealFFT::release (x);
        RealFFT::release (spectrum);
        RealFFT::release (back);
    }
}

// Every bin against a DFT in double, at the sizes where the half-length transform's pairing of
// bins k and N/2 - k has its corners: no pair (2), a bin paired with itself (4), both (8 up).
TEST (RealFFT, EveryBinIsTheDiscreteFourierTransform)
{
    for (int size : { 2, 4, 8, 16, 128, 1024, 2048 })
    {
        RealFFT fft (size);
        float* x = RealFFT::allocate ((size_t) size);
        float* spectrum = RealFFT::allocate ((size_t) fft.getSpectrumSize());
        // The seed depends on the size, so each size gets different noise.
        const auto input = randomSignal ((size_t) size, 7u + (unsigned) size);
        std::copy (input.begin(), input.end(), x);
        fft.forward (x, spectrum);

        // The L1 norm of the input bounds every bin's magnitude, so the tolerance scales with it.
        // At size 2048 it is about 1024, which gives a tolerance near 1e-3.
        double magnitude = 0.0;
        for (float v : input)
            magnitude += std::abs (v);
        for (int k = 0; k <= size / 2; ++k)
        {
            double re = 0.0, im = 0.0;
            for (int n = 0; n < size; ++n)
            {
                const double angle = -2.0 * 3.14159265358979323846 * (double) k * (double) n / (double) size;
                re += (double) input[(size_t) n] * std::cos (angle);
                im += (double) input[(size_t) n] * std::sin (angle);
            }
            const double tolerance = 1e-6 * magnitude;
            EXPECT_NEAR (spectrum[2 * k], re, tolerance) << "size " << size << " bin " << k;
            EXPECT_NEAR (spectrum[2 * k + 1], im, tolerance) << "size " << size << " bin " << k;
        }
        // forward() must leave its input untouched, so the exact comparison is meant.
        for (int i = 0; i < size; ++i)
            ASSERT_EQ (x[i], input[(size_t) i]) << "the input changed, size " << size;
        RealFFT::release (x);
        RealFFT::release (spectrum);
    }
}

// The inverse of a spectrum built bin by bin (not by forward()), against the sum in double.
TEST (RealFFT, InverseIsTheUnscaledSumOfTheBins)
{
    for (int size : { 2, 4, 8, 64, 2048 })
    {
        RealFFT fft (size);
        float* spectrum = RealFFT::allocate ((size_t) fft.getSpectrumSize());
        float* out = RealFFT::allocate ((size_t) size);
        // size + 2 values give every bin 0..N/2 a pair. The imaginary parts of bins 0 and N/2 are
        // then forced to zero, as they are for any real signal.
        const auto bins = randomSignal ((size_t) size + 2, 19u + (unsigned) size);
        std::vector<double> re ((size_t) size / 2 + 1), im ((size_t) size / 2 + 1);
        double magnitude = 0.0;
        for (int k = 0; k <= size / 2; ++k)
        {
            re[(size_t) k] = bins[2 * (size_t) k];
            im[(size_t) k] = (k == 0 || k == size / 2) ? 0.0 : bins[2 * (size_t) k + 1];
            spectrum[2 * k] = (float) re[(size_t) k];
            spectrum[2 * k + 1] = (float) im[(size_t) k];
            // The sum of absolute bin parts bounds every output sample, so it scales the tolerance
            // below.
            magnitude += std::abs (re[(size_t) k]) + std::abs (im[(size_t) k]);
        }
        fft.inverse (spectrum, out);
        for (int n = 0; n < size; ++n)
        {
            // x[n] = sum over all N bins of X[k] e^{+i...}, the upper half the conjugates.
            double expected = re[0] + re[(size_t) size / 2] * (n % 2 == 0 ? 1.0 : -1.0);
            // Bins 1..N/2-1 each count twice, once for the bin and once for its conjugate above
            // N/2. At size 2 this loop is empty and only bins 0 and N/2 remain.
            for (int k = 1; k < size / 2; ++k)
            {
                const double angle = 2.0 * 3.14159265358979323846 * (double) k * (double) n / (double) size;
                expected += 2.0 * (re[(size_t) k] * std::cos (angle) - im[(size_t) k] * std::sin (angle));
            }
            EXPECT_NEAR (out[n], expected, 1e-5 * magnitude) << "size " << size << " sample " << n;
        }
        RealFFT::release (spectrum);
        RealFFT::release (out);
    }
}

// Another plug-in in the host's process may plan with the same FFTW on a thread of its own,
// outside our lock, while ours are made: every plan must still come out whole. (From the
// first transform made on, as a plug-in's constructor makes its transforms.) On Windows the
// plug-in carries its own FFTW, which nothing else in the process can reach.
#if !defined(_WIN32)
TEST (RealFFT, PlansBesideAnotherPlannerOnItsOwnThread)
{
    // It is made before the other thread starts, so the first transform in the process is ours.
    const RealFFT first (64);
    std::atomic<bool> stop{ false };
    std::thread other (
        [&stop]
        {
            float* time = fftwf_alloc_real (4096);
            fftwf_complex* spectrum = fftwf_alloc_complex (2049);
            for (int i = 0; !stop.load(); ++i)
            {
                // The shift cycles through 5 sizes and the offset through 7, so 35 lengths come up
                // before any repeats. Lengths run from 96 to 1548, inside the 4096 real and 2049
                // complex values allocated.
                const int size = 96 << (i % 5); // sizes of its own, and new ones to plan each time
                fftwf_plan plan = fftwf_plan_dft_r2c_1d (size + 2 * (i % 7), time, spectrum, FFTW_ESTIMATE);
                fftwf_destroy_plan (plan);
            }
            fftwf_free (spectrum);
            fftwf_free (time);
        });

    // Three threads each plan 40 transforms of 64 to 2048 points, shifted by t so that they plan
    // different sizes at the same time.
    std::vector<std::thread> ours;
    std::atomic<int> wrong{ 0 };
    for (int t = 0; t < 3; ++t)
        ours.emplace_back (
            [&wrong, t]
            {
                for (int i = 0; i < 40; ++i)
                {
                    const int size = 64 << ((i + t) % 6);
                    RealFFT fft (size);
                    float* x = RealFFT::allocate ((size_t) size);
                    float* spectrum = RealFFT::allocate ((size_t) fft.getSpectrumSize());
                    x[1] = 1.0f; // a unit delay: every bin has magnitude 1
                    fft.forward (x, spectrum);
                    // Failures are counted atomically across threads and checked once after every
                    // thread has joined.
                    for (int k = 0; k <= size / 2; ++k)
                        if (std::abs (std::hypot (spectrum[2 * k], spectrum[2 * k + 1]) - 1.0) > 1e-5)
                            wrong.fetch_add (1);
                    RealFFT::release (spectrum);
                    RealFFT::release (x);
                }
            });
    // Our threads are joined before the other planner is stopped, so it keeps planning for as long
    // as any of ours do.
    for (auto& thread : ours)
        thread.join();
    stop.store (true);
    other.join();
    EXPECT_EQ (wrong.load(), 0);
}
#endif

// The parameter is the FFT size; the tests below expect a latency of half of it.
class FFTConvolverSizes : public ::testing::TestWithParam<int>
{
};

TEST_P (FFTConvolverSizes, UnitAtOffsetDelaysByHalfTheSize)
{
    const int size = GetParam(), half = size / 2;
    FFTConvolver convolver (partitions, size, ringLength);
    // The second load argument is the number of leading taps skipped, half here, so the segment
    // starts at the unit. The last argument names what commitPartitions later commits. At size 256
    // the output is the input 128 samples late.
    std::vector<float> impulse ((size_t) (half + partitions * half), 0.0f);
    impulse[(size_t) half] = 1.0f;
    convolver.loadLeftPartitions (impulse.data(), half, 0);
    convolver.loadRightPartitions (impulse.data(), half, 0);
    convolver.commitPartitions (0);

    const auto x = randomSignal ((size_t) (6 * size), 11u);
    for (size_t n = 0; n < x.size(); ++n)
    {
        float sample = x[n];
        convolver.processSampleMono (&sample);
        // The first half samples come out as silence while the latency fills.
        const float expected = n >= (size_t) half ? x[n - (size_t) half] : 0.0f;
        ASSERT_NEAR (sample, expected, 1e-5f) << "sample " << n;
    }
}

TEST_P (FFTConvolverSizes, SilentBeforeCommitAndAfterReset)
{
    const int size = GetParam(), half = size / 2;
    FFTConvolver convolver (partitions, size, ringLength);
    const auto impulse = randomSignal ((size_t) (partitions * half), 5u);
    // The response is loaded under 1 but not committed, so the convolver must still output exact
    // zeros.
    convolver.loadLeftPartitions (impulse.data(), 0, 1);

    auto x = randomSignal ((size_t) (4 * size), 6u);
    convolver.processBlockMono (x.data(), (int) x.size());
    for (float v : x)
        ASSERT_EQ (v, 0.0f);

    convolver.commitPartitions (1);
    x = randomSignal ((size_t) (4 * size), 7u);
    convolver.processBlockMono (x.data(), (int) x.size());
    // Only the last sample is checked, by which time the latency has passed and the committed
    // response is playing.
    EXPECT_NE (x.back(), 0.0f);

    // After reset() the test expects exact silence from fresh input, so neither history nor
    // response may survive it.
    convolver.reset();
    x = randomSignal ((size_t) (4 * size), 8u);
    convolver.processBlockMono (x.data(), (int) x.size());
    for (float v : x)
        ASSERT_EQ (v, 0.0f);
}

TEST_P (FFTConvolverSizes, StereoSegmentsMatchDirectConvolutionAfterLatency)
{
    const int size = GetParam(), half = size / 2, segment = partitions * half;
    FFTConvolver convolver (partitions, size, ringLength);
    const auto left = randomSignal ((size_t) segment, 21u);
    const auto right = randomSignal ((size_t) segment, 22u);
    // An offset of 0 makes the segment the response itself, so it can be compared with a direct
    // convolution over segment taps.
    convolver.loadLeftPartitions (left.data(), 0, 2);
    convolver.loadRightPartitions (right.data(), 0, 2);
    convolver.commitPartitions (2);

    // The input runs 3 × size past the segment, so the whole response and the latency are covered.
    const auto xl = randomSignal ((size_t) (segment + 3 * size), 23u);
    const auto xr = randomSignal (xl.size(), 24u);
    const auto yl = directConvolution (xl, left.data(), segment);
    const auto yr = directConvolution (xr, right.data(), segment);
    // Float rounding grows roughly with the square root of the tap count: 1e-5 × √448 ≈ 2.1e-4 at
    // size 128.
    const double tolerance = 1e-5 * std::sqrt ((double) segment);
    for (size_t n = 0; n < xl.size(); ++n)
    {
        float l = xl[n], r = xr[n];
        convolver.processSampleStereo (&l, &r);
        const double el = n >= (size_t) half ? yl[n - (size_t) half] : 0.0;
        const double er = n >= (size_t) half ? yr[n - (size_t) half] : 0.0;
        ASSERT_NEAR (l, el, tolerance) << "left " << n;
        ASSERT_NEAR (r, er, tolerance) << "right " << n;
    }
}

INSTANTIATE_TEST_SUITE_P (AllSizes, FFTConvolverSizes, ::testing::Values (128, 256, 1024, 2048));

// With a leading partition, whole blocks through processBlockWithoutLatency() carry the taps
// before the segment too, with no latency; per-sample calls between them carry the segment
// alone, delayed by its latency as ever. Switching either way keeps the history.
TEST (FFTConvolverBlockPath, WholeBlocksAddTheLeadingPartitionWithoutLatency)
{
    // At size 256 the response h has 1024 taps. The first 128 lead, and the next 896 are the
    // segment after offset half.
    constexpr int size = 256, half = size / 2, segment = partitions * half, taps = segment + half;
    FFTConvolver convolver (partitions, size, 8, true);
    const auto h = randomSignal ((size_t) taps, 41u);
    convolver.loadLeftPartitions (h.data(), half, 1);
    convolver.commitPartitions (1);

    // Blocks by the block path (true) or sample by sample (false), mono then stereo.
    const bool wholeBlocks[] = { true, true, false, true, false, false, true, true, true, false, true };
    // There are eleven blocks of half samples each, one block per latency length.
    auto x = randomSignal ((size_t) (std::size (wholeBlocks) * half), 42u);
    const auto full = directConvolution (x, h.data(), taps);
    // The segment alone, read from h + half, is the reference for the per-sample blocks.
    const auto tail = directConvolution (x, h.data() + half, segment);
    const double tolerance = 1e-5 * std::sqrt ((double) taps);
    for (size_t b = 0; b < std::size (wholeBlocks); ++b)
    {
        float* block = x.data() + b * half;
        if (wholeBlocks[b])
            convolver.processBlockWithoutLatency (block, nullptr, block, nullptr, 1);
        else
            for (int i = 0; i < half; ++i)
                convolver.processSampleMono (block + i);
        for (size_t n = b * half; n < (b + 1) * half; ++n)
        {
            // Per-sample blocks lag by half. Block 2, samples 256 to 383, expects tail[128] to
            // tail[255].
            const double expected = wholeBlocks[b] ? full[n] : (n >= (size_t) half ? tail[n - half] : 0.0);
            ASSERT_NEAR (x[n], expected, tolerance) << "block " << b << " sample " << n;
        }
    }
}

// Input that went elsewhere (skipInput) leaves the convolver where feeding it would have.
TEST (FFTConvolverBlockPath, SkippedInputIsCaughtUpFromItsHistory)
{
    // skipped = 1536 samples, of a 2560-sample input.
    constexpr int size = 128, half = size / 2, segment = partitions * half, skipped = 3 * 8 * half;
    const auto h = randomSignal ((size_t) segment, 43u);
    const auto input = randomSignal ((size_t) (5 * 8 * half), 44u);
    auto render = [&] (bool skip)
    {
        FFTConvolver convolver (partitions, size, 8);
        convolver.loadLeftPartitions (h.data(), 0, 0);
        convolver.commitPartitions (0);
        auto x = input;
        const size_t skipStart = 8 * half + 3 * half; // on a block boundary, mid-way
        for (size_t n = 0; n < x.size(); ++n)
        {
            if (skip && n == skipStart)
            {
                // The pointer covers the last 8 × half = 512 samples before the resume point,
                // indices 1728 to 2239. Those 512 samples are more than the 448-tap segment needs.
                // The full skipped count of 1536 is passed with them.
                convolver.skipInput (input.data() + n + skipped - 8 * half, nullptr, 8 * half, skipped, 1);
                // Together with the loop's ++n, this resumes at 704 + 1536 = 2240. Skipped samples
                // stay unprocessed in x.
                n += skipped - 1;
                continue;
            }
            convolver.processSampleMono (x.data() + n);
        }
        return x;
    };
    const auto fed = render (false), caughtUp = render (true);
    // Only output from the resume point on can match, since the skipped stretch was never
    // processed.
    const size_t resume = 8 * half + 3 * half + skipped;
    for (size_t n = resume; n < fed.size(); ++n)
        ASSERT_NEAR (caughtUp[n], fed[n], 1e-5 * std::sqrt ((double) segment)) << n;
}
