// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>

// Natural, case-insensitive order of file names: digit runs compare by value, so "x9" comes
// before "x10" and "a" before "B". Names equal but for case fall back to a case-sensitive
// comparison, so the order is total and the same on every run.
int compareNaturally (const juce::String& first, const juce::String& second);

/** True when the first file's name sorts before the second's. */
bool naturalFileOrder (const juce::File& first, const juce::File& second);
