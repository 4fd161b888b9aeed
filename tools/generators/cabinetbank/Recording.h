// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SoundField.h"

#include <vector>

namespace cabinetbank
{
// The microphone's output for a field: its pattern, proximity, diffuse-field sensitivity and
// frequency curve, and the treble it loses to sound arriving off its axis.
std::vector<double> recordImpulse (const MicrophoneField& field, const MicrophoneModel& microphone);
} // namespace cabinetbank
