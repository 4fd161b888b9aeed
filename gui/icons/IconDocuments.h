// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

// The SVG documents of the editor's icons, drawn for this program. Each is a C string that is
// fixed at compile time. Sizes are the documents' own (width x height in px, no view box).
// The drawable-family documents carry their colours; the shape-family ones (eye, phase,
// microphones, rings) are drawn in their buttons' colours, so their fills only serve viewers.
namespace Torvel::Icons
{
extern const char* const bypassNormal;           // "bypass-normal", 18 x 20
extern const char* const bypassNormalHover;      // "bypass-normal-hover", 18 x 20
extern const char* const bypassNormalPressed;    // "bypass-normal-pressed", 18 x 20
extern const char* const bypassActive;           // "bypass-active", 18 x 20
extern const char* const bypassActiveHover;      // "bypass-active-hover", 18 x 19
extern const char* const bypassActivePressed;    // "bypass-active-pressed", 18 x 20
extern const char* const navNextNormal;          // "nav-next-normal", 12 x 14
extern const char* const navNextHover;           // "nav-next-hover", 12 x 14
extern const char* const navNextPressed;         // "nav-next-pressed", 11 x 14
extern const char* const navPrevNormal;          // "nav-prev-normal", 12 x 14
extern const char* const navPrevHover;           // "nav-prev-hover", 12 x 14
extern const char* const navPrevPressed;         // "nav-prev-pressed", 12 x 14
extern const char* const hamburgerNormal;        // "hamburger_normal", 20 x 20
extern const char* const hamburgerOver;          // "hamburger_over", 20 x 20
extern const char* const hamburgerDown;          // "hamburger_down", 20 x 20
extern const char* const kebabNormal;            // "kebab-normal", 4 x 20
extern const char* const kebabOver;              // "kebab_over", 4 x 20
extern const char* const kebabDown;              // "kebab_down", 4 x 20
extern const char* const folder;                 // "folder", 18 x 16
extern const char* const folderHover;            // "folder-hover", 18 x 16
extern const char* const folderPressed;          // "folder-pressed", 18 x 16
extern const char* const unload;                 // "unload", 12 x 12
extern const char* const unloadHover;            // "unload-hover", 12 x 12
extern const char* const unloadPressed;          // "unload-pressed", 12 x 12
extern const char* const resampleNormal;         // "resample-normal", 20 x 20
extern const char* const resampleNormalHover;    // "resample-normal-hover", 20 x 20
extern const char* const resampleNormalPressed;  // "resample-normal-pressed", 20 x 20
extern const char* const resampleActive;         // "resample-active", 20 x 20
extern const char* const resampleActiveHover;    // "resample-active-hover", 20 x 20
extern const char* const resampleActivePressed;  // "resample-active-pressed", 20 x 20
extern const char* const torvelNormal;           // "torvel_normal", 30 x 30
extern const char* const torvelOver;             // "torvel_over", 30 x 30
extern const char* const torvelDown;             // "torvel_down", 30 x 30
extern const char* const mixMono;                // "mix-mono", 20 x 20
extern const char* const mixMonoHover;           // "mix-mono-hover", 20 x 20
extern const char* const mixMonoPressed;         // "mix-mono-pressed", 20 x 20
extern const char* const mixStereo;              // "mix-stereo", 20 x 20
extern const char* const mixStereoHover;         // "mix-stereo-hover", 20 x 20
extern const char* const mixStereoPressed;       // "mix-stereo-pressed", 20 x 20
extern const char* const cabNormalOff;           // "cab-normal-", 20 x 20
extern const char* const cabNormalHover;         // "cab-normal-hover", 20 x 20
extern const char* const cabNormalPressed;       // "cab-normal-pressed", 20 x 20
extern const char* const cabNormalOn;            // "cab-normal-on", 20 x 20
extern const char* const cabNormalOnHover;       // "cab-normal-on-hover", 20 x 20
extern const char* const cabNormalOnPressed;     // "cab-normal-on-pressed", 20 x 20
extern const char* const phaseNormal;            // "phase-normal", 16 x 16
extern const char* const phaseNormalHover;       // "phase-normal-hover", 16 x 16
extern const char* const phaseNormalPressed;     // "phase-normal-pressed", 16 x 16
extern const char* const phaseActive;            // "phase-active", 16 x 16
extern const char* const phaseActiveHover;       // "phase-active-hover", 16 x 16
extern const char* const phaseActivePressed;     // "phase-active-pressed", 16 x 16
extern const char* const micAxisOn;              // "mic-axis-on", 24 x 24
extern const char* const micAxisOnHover;         // "mic-axis-on-hover", 24 x 24
extern const char* const micAxisOnPressed;       // "mic-axis-on-pressed", 24 x 24
extern const char* const micAxisOffLeft;         // "mic-axis-off-left", 24 x 24
extern const char* const micAxisOffLeftHover;    // "mic-axis-off-left-hover", 24 x 24
extern const char* const micAxisOffLeftPressed;  // "mic-axis-off-left-pressed", 24 x 24
extern const char* const micAxisOffRight;        // "mic-axis-off-right", 24 x 24
extern const char* const micAxisOffRightHover;   // "mic-axis-off-right-hover", 24 x 24
extern const char* const micAxisOffRightPressed; // "mic-axis-off-right-pressed", 24 x 24

/** Outlines of the input menu's padlocks: open (shackle swung out to the right, about 27 x 28
    units) and closed (about 18 x 23 units). */
extern const char* const padlockOpenPath;
extern const char* const padlockClosedPath;

struct Document
{
    const char* identifier;
    const char* text;
};

inline constexpr int numDocuments = 60;
/** Every document with its identifier, for galleries and checks. */
const std::array<Document, numDocuments>& allDocuments();
} // namespace Torvel::Icons
