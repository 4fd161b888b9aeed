// SPDX-License-Identifier: GPL-3.0-or-later
#include "amps/common/tubes/Tube1TableReader.h"

#include "amps/common/tubes/TableRates.h"
#include "amps/common/tubes/Tube2TableReaderPCA.h"

#if CELLARO_TUBE_WIDE_LOOKUP
#include "amps/common/tubes/Tube1WideLookup.h"

namespace
{
// The target attribute enables AVX2 only inside this function. Callers must first check that the
// CPU supports it.
__attribute__ ((target ("avx2"))) int spanFours (const Tube1TableReader::LookupRange& t, double* x,
                                                 int n) noexcept
{
    int i = 0;
    // Only whole groups of four are processed. For example, n = 10 covers 8 samples and returns 8,
    // leaving the last 2 to the caller's two-lane and single-sample loops.
    for (; i + 3 < n; i += 4)
        _mm256_storeu_pd (x + i, tube1wide::lookup (t, _mm256_loadu_pd (x + i)));
    return i;
}
} // namespace
#endif

void Tube1TableReader::update()
{
    effectiveRate = tablerates::effectiveRate (sampleRate, factorIndex);
}

int Tube1TableReader::spanMonoWide (double* x, int n) const noexcept
{
#if CELLARO_TUBE_WIDE_LOOKUP
    if (Tube2TableReaderPCA::hasWideForms())
        return spanFours (lookupRange(), x, n);
#else
    (void) x;
    (void) n;
#endif
    // Returning 0 means no wide samples were taken, so the caller processes the whole span.
    return 0;
}
