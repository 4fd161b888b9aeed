// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amps/mbmvc2/MBMVC2Model.h"
#include "amps/module/AmpModule.h"

// Amplifier model B.
class MBMVC2Amp final : public AmpModule<MBMVC2Model>
{
};
