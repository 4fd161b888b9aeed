// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CabinetModels.h"

#include <string>
#include <vector>

namespace cabinetbank
{
constexpr int impulseCount = cabinetCount * microphoneCount * positionCount;
constexpr int alignedPeak = 80;         // where the largest sample of a peak-aligned impulse sits
constexpr float peakMagnitude = 0.966f; // every impulse is normalised to this largest magnitude
constexpr int onsetAlignedCount = 65;   // the slowest-rising recordings are aligned by their onset
constexpr int positiveCount = 513;      // impulses whose largest sample is positive

// Prepares the raw recordings (impulse k = (cabinet * 9 + microphone) * 12 + position) as the
// bank holds them: time-aligned, normalised, 8192 floats each, in bank order.
std::vector<float> prepareBank (const std::vector<std::vector<double>>& recordings);

// Every value property the bank promises; an empty text when all hold.
std::string checkBank (const std::vector<float>& bank);
} // namespace cabinetbank
