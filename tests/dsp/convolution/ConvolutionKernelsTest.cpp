// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/convolution/ConvolutionKernels.h"
#include "tests/dsp/convolution/RandomSignal.h"

#include <gtest/gtest.h>

#include <vector>

// Where the CPU runs the eight-wide forms, they must give the bits of the four-wide ones, so
// the output does not depend on the machine.
TEST (ConvolutionKernels, WideFormsGiveTheBitsOfTheNarrow)
{
    if (!convolutionkernels::hasWideForms())
        GTEST_SKIP() << "no eight-wide forms on this CPU or target";

    // Each tap count is tried with run lengths that are multiples of eight and with ones that are
    // not, such as 1, 7, 17, 33 and 100.
    for (int length : { 64, 128 })
        for (int n : { 1, 7, 16, 17, 33, 64, 100, 128 })
        {
            // Each case gets its own seeds, so no two cases convolve the same line and taps.
            const auto line = randomSignal ((size_t) (length + 200), (unsigned) (n + length));
            const auto taps = randomSignal ((size_t) length, (unsigned) (n + 7));
            std::vector<float> narrow ((size_t) n + 64), wide ((size_t) n + 64);
            convolutionkernels::convolveHeadNarrow (line.data(), taps.data(), narrow.data(), n, length);
            convolutionkernels::convolveHead (line.data(), taps.data(), wide.data(), n, length);
            // Only the first n outputs are compared, and with exact equality rather than a
            // tolerance.
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (wide[(size_t) i], narrow[(size_t) i]) << length << " taps, run " << n << ", " << i;
        }

    for (int bins : { 72, 520, 1040 })
    {
        constexpr int partitions = 7;
        // The stride is 2 × bins floats plus 16, for example 160 floats for 72 bins.
        const size_t stride = 2 * (size_t) bins + 16;
        const auto spectra = randomSignal (stride * partitions, 31u);
        const auto impulse = randomSignal (stride * partitions, 32u);
        const float* inputs[partitions];
        // Since 3 and 7 share no factor, (k * 3) % 7 visits each partition once, in the order 0,
        // 3, 6, 2, 5, 1, 4, so the inputs are not in stride order.
        for (int k = 0; k < partitions; ++k)
            inputs[k] = spectra.data() + (size_t) ((k * 3) % partitions) * stride;
        std::vector<float> narrow (2 * (size_t) bins), wide (2 * (size_t) bins);
        convolutionkernels::sumProductsNarrow (inputs, impulse.data(), stride, partitions, bins,
                                               narrow.data());
        convolutionkernels::sumProducts (inputs, impulse.data(), stride, partitions, bins, wide.data());
        for (size_t i = 0; i < narrow.size(); ++i)
            ASSERT_EQ (wide[i], narrow[i]) << bins << " bins, " << i;
    }
}
