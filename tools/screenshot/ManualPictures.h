// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>

// The user manual's pictures of the editor, taken by the manual's build: the plug-in's editor
// on its own processor in a real window, at one size, in a fixed state (the default program,
// a generated impulse loaded, no audio, the pointer away), so that each build takes the same
// pictures of the editor as it then is:
//   manual-editor.png              the whole editor;
//   manual-top-bar.png, manual-amplifier.png, manual-cabinet.png, manual-bottom-bar.png
//                                  its sections, cut from that picture (the cabinet section
//                                  with both microphone pads);
//   manual-cabinet-stereo.png      the cabinet section in stereo (volume and pan per side);
//   manual-menu-{main,input,preset,oversampling}.png
//                                  the top bar with each of its menus open;
//   manual-popup-{gate,filter}.png the GATE and FILTER knobs opened from their bars.
namespace ManualPictures
{
/** Takes the pictures into outDir with the editor side by side pixels; 0 on success, else
    prints why and returns 1. Needs an X display with a window manager. */
int capture (int side, const juce::File& outDir);
} // namespace ManualPictures
