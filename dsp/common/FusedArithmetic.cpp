#include "dsp/common/FusedArithmetic.h"

namespace
{
bool detect() noexcept
{
#if CELLARO_FUSED_FORMS
    __builtin_cpu_init();
    return __builtin_cpu_supports ("fma") != 0;
#else
    return false;
#endif
}
} // namespace

// Decided during static initialisation, never on the audio thread.
const bool fusedarithmetic::detail::available = detect();
