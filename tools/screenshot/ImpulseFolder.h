// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/desktop/TinyWav.h"

#include <juce_core/juce_core.h>

/** Impulse files the user might keep, generated into a temporary folder of their own (removed
    again with it). */
struct ImpulseFolder
{
    ImpulseFolder()
    {
        folder.createDirectory();
        // Taps one period of a 220 Hz tone apart add the tone up, so that a loud enough
        // 220 Hz signal drives the output past full scale through it.
        const auto comb = desktop::tapWav (600, { { 0, 1.0f }, { 218, 0.9f }, { 436, 0.8f } });
        for (auto name : { "Studio Cab.wav", "Room 2.wav", "Room 10.wav", "Booth.wav" })
            folder.getChildFile (name).replaceWithData (comb.getData(), comb.getSize());
    }
    ~ImpulseFolder() { folder.deleteRecursively(); }

    ImpulseFolder (const ImpulseFolder&) = delete;
    ImpulseFolder& operator= (const ImpulseFolder&) = delete;

    juce::File folder = juce::File::createTempFile ("Impulses");
};
