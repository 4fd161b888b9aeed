// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The amplifier at neutral, as the measurements and tests compare the models: every knob at
// its centre, channel 1, mode and EQ off, no sag. Parameter IDs with normalised values.
namespace toneanalysis
{
struct KnobValue
{
    const char* id;
    float value;
};

constexpr KnobValue neutralKnobs[] = { { "ampChannel", 0.0f },  { "ampModOn", 0.0f },  { "ampGain", 0.5f },
                                       { "ampLow", 0.5f },      { "ampMid", 0.5f },    { "ampHigh", 0.5f },
                                       { "ampPresence", 0.5f }, { "ampMaster", 0.5f }, { "ampEQOn", 0.0f },
                                       { "ampBias", 0.5f },     { "ampSag", 0.0f } };
} // namespace toneanalysis
