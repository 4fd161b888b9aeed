// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A built-in guitar signal: a riff of plucked-string notes and power chords at DI level,
// synthesised with a Karplus-Strong string and a simple pickup and body colour. Always the
// same for the same rate, so renders can be compared.
juce::AudioBuffer<float> makeDemoGuitar (double sampleRate, double seconds = 10.0);
