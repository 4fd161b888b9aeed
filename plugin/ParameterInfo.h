// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/common/SharedValue.h"

#include <juce_core/juce_core.h>

// The processor's record of one host parameter, used to encode and decode values by name.
struct ParameterInfo
{
    int hostIndex = 0;
    juce::String name;
    int maximum = 0; // on/off 0, choice count - 1, float the range's top (1)
    bool isChoice = false;
    float defaultValue = 0.0f; // on/off 0 or 1, choice the index, float the value

    /** The default as a normalised value. A choice divides by maximum + 1e-6, so its stored
        values sit a hair below the exact fraction; they still select the same choice. */
    float getNormalisedDefault() const noexcept
    {
        if (maximum == 0)
            return defaultValue;
        if (maximum < 0)
            return 0.0f;
        if (isChoice)
            return defaultValue / ((float) maximum + 0.000001f);
        return defaultValue / (float) maximum;
    }
};

// A lock: a locked parameter keeps its value through preset loads and A/B switches.
struct StaticParameterFlag
{
    juce::String name;
    SharedValue<bool> locked;
    int hostIndex = -1;
};

struct TextParameterInfo
{
    int index = 0;
    juce::String name;
    juce::String defaultText;
};
