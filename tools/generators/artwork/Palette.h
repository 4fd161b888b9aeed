// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

// The artwork's colours in one place: black tolex, a warm brushed-aluminium control panel with
// black print, black knobs with cream pointers, chrome hardware and warm lamps, over a charcoal
// grille cloth. The accent is the editor's own orange.
namespace Palette
{
inline const juce::Colour accent{ 0xffed562b };

inline const juce::Colour tolex{ 0xff1b1b1c };
inline const juce::Colour piping{ 0xffcdbf9f };

inline const juce::Colour panelLight{ 0xffd9d4c9 };
inline const juce::Colour panelMid{ 0xffbfb9ad };
inline const juce::Colour panelDark{ 0xff979186 };
inline const juce::Colour ink{ 0xff151515 };

inline const juce::Colour knobBlack{ 0xff141414 };
inline const juce::Colour pointer{ 0xfff3ead2 };

inline const juce::Colour chromeLight{ 0xfff6f6f4 };
inline const juce::Colour chromeMid{ 0xffa9aaab };
inline const juce::Colour chromeDark{ 0xff3e3f41 };

inline const juce::Colour grilleThread{ 0xff45423e };
inline const juce::Colour grilleFleck{ 0xff7d786f };

// Lamps: the amp types' colours (A, B, C) and the power jewel.
inline const juce::Colour lampTypeA{ 0xffffcf5c };
inline const juce::Colour lampTypeB{ 0xffff9430 };
inline const juce::Colour lampTypeC{ 0xffff4b2b };
inline const juce::Colour lampUnlit{ 0xff3b231c };
inline const juce::Colour jewel{ 0xffff3f1f };
} // namespace Palette
