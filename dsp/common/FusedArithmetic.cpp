// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/common/FusedArithmetic.h"

#include "dsp/common/CpuFeatures.h"

namespace
{
bool detect() noexcept
{
#if CELLARO_FUSED_FORMS
    return cpufeatures::hasFma();
#else
    return false;
#endif
}
} // namespace

// Decided during static initialisation, never on the audio thread.
const bool fusedarithmetic::detail::available = detect();
