// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amps/mbmvc1/MBMVC1Model.h"
#include "amps/module/AmpModule.h"

// Amplifier model A.
class MBMVC1Amp final : public AmpModule<MBMVC1Model>
{
};
