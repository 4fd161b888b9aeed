// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <utility>

// The golden session: every module away from its defaults, set in program 5, channel B, by
// parameter name and normalised value. The stored renders and their hashes were made with it.
namespace goldensession
{
inline constexpr std::pair<const char*, float> settings[] = {
    { "inputChannel", 1.0f },
    { "inputVolume", 0.62f },
    { "gateOn", 1.0f },
    { "gateThr", 0.05f },
    { "oversampling", 2.0f / 3.0f },
    { "ampType", 0.0f },
    { "ampChannel", 0.5f },
    { "ampGain", 0.71f },
    { "ampLow", 0.4f },
    { "ampMid", 0.55f },
    { "ampHigh", 0.6f },
    { "ampPresence", 0.3f },
    { "ampMaster", 0.45f },
    { "ampEQFreqLevel320", 0.7f },
    { "ampBias", 0.35f },
    { "ampSag", 0.4f },
    { "stereoCabIrOn", 1.0f },
    { "cabTypeA", 0.5f },
    { "micTypeA", 0.375f },
    { "micPhaseOnA", 1.0f },
    { "micAxisA", 0.3f },
    { "micDistanceA", 0.2f },
    { "micPanningA", 0.3f },
    { "cabTypeB", 0.0f },
    { "micAngledOnB", 1.0f },
    { "micPanningB", 0.8f },
    { "micMixAB", 0.4f },
    { "outputFilterOn", 1.0f },
    { "outputHighpass", 0.2f },
    { "outputLowpass", 0.7f },
    { "outputVolume", 0.55f },
    { "limiterOn", 1.0f },
};
} // namespace goldensession
