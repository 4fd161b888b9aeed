// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/framework/FxBase.h"

// Clamps a negative count to zero and leaves the array null when there are no parameters; each
// slot is zeroed before setParameter receives its default.
void FxBase::initialiseParameters (int count)
{
    parameterCount = count > 0 ? count : 0;
    parameters.reset (parameterCount > 0 ? new std::atomic<float>[(size_t) parameterCount] : nullptr);
    for (int i = 0; i < parameterCount; ++i)
    {
        parameters[i].store (0.0f, std::memory_order_relaxed);
        setParameter (i, getParameterDefault (i));
    }
}
