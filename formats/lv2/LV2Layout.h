// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// What the plug-in's description promises and its binary keeps: the port numbers and the URIs
// beside the plug-in's own. Shared by the wrapper and the description generator; no JUCE, no
// LV2 headers.

#ifndef CELLARO_LV2_URI
#error "CELLARO_LV2_URI names the plug-in"
#endif

namespace cellaro::lv2
{
namespace port
{
    constexpr uint32_t audioIn1 = 0;
    constexpr uint32_t audioIn2 = 1;
    constexpr uint32_t audioOut1 = 2;
    constexpr uint32_t audioOut2 = 3;
    constexpr uint32_t latency = 4;
    constexpr uint32_t freeWheeling = 5;
    constexpr uint32_t enabled = 6;
    // The host parameters follow in host-index order.
    constexpr uint32_t firstParameter = 7;
} // namespace port

constexpr int numAudioChannels = 2;

constexpr const char* pluginUri = CELLARO_LV2_URI;
constexpr const char* uiUri = CELLARO_LV2_URI ":UI";
// The state document, base64 text. Sessions saved by earlier builds keep the same key.
constexpr const char* stateKeyUri = CELLARO_LV2_URI ":StateString";
} // namespace cellaro::lv2
