// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/ParameterTable.h"

#include <cstring>

int hostIndexOfName (const char* name) noexcept
{
    if (name == nullptr)
        return -1;
    for (int i = 0; i < numHostParameters; ++i)
        if (std::strcmp (hostParameterTable[i].name, name) == 0)
            return i;
    return -1;
}
