// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amps/mbmvc3/MBMVC3Model.h"
#include "amps/module/AmpModule.h"

// Amplifier model C.
class MBMVC3Amp final : public AmpModule<MBMVC3Model>
{
};
