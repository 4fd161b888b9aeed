// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>

// A fresh folder under the system's temporary folder, removed with everything in it. Tests
// that touch preset or settings files work only inside one, never in the user's folders.
struct TempFolder
{
    TempFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("cellaro-test-"
                                                    + juce::String::toHexString (juce::Random().nextInt64()),
                                                "", false))
    {
        folder.createDirectory();
    }

    ~TempFolder() { folder.deleteRecursively (false); }

    TempFolder (const TempFolder&) = delete;
    TempFolder& operator= (const TempFolder&) = delete;

    juce::File operator[] (const juce::String& relativePath) const
    {
        return folder.getChildFile (relativePath);
    }

    /** Writes a file (and its folders) with the given text. */
    juce::File write (const juce::String& relativePath, const juce::String& text = "x") const
    {
        auto file = folder.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text, false, false, nullptr);
        return file;
    }

    juce::File folder;
};
