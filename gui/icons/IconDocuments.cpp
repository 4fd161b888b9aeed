// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/icons/IconDocuments.h"

// Outlines lie on a whole-unit grid. A drawable button fits the bounds of its document's shapes
// into its image area (the logo's transparent frame makes it fit the whole 30 x 30), a shape
// button fits the document's size; at the sizes the editor gives the buttons, bands and bars
// come out 1.5 to 2.5 pixels wide at scale 1, twice that at scale 2, and the bars and dots of the
// menu and resample icons fall on whole pixels. Every contour runs clockwise and every hole the other
// way, so the outlines fill alike by either winding rule, except where a comment says.

// clang-format off
// Power symbol (18 x 20): a ring open at the top with round ends, and a bar with round ends.
#define POWER_SYMBOL "M13.5,5.64 A7,7 0 1,1 4.5,5.64 A1,1 0 0,1 5.79,7.17 A5,5 0 1,0 12.21,7.17 A1,1 0 0,1 13.5,5.64 Z M10,3 L10,10 A1,1 0 0,1 8,10 L8,3 A1,1 0 0,1 10,3 Z"
// Arrows (12 x 14; the pressed right arrow sits in an 11 x 14 document).
#define ARROW_RIGHT "M3.5,2 L10,7 L3.5,12 Z"
// The pressed right arrow is the normal triangle moved 0.5 units left, spanning x 3 to 9.5 instead
// of 3.5 to 10, in a document one unit narrower.
#define ARROW_RIGHT_PRESSED "M3,2 L9.5,7 L3,12 Z"
// ARROW_RIGHT mirrored across x = 6, with x becoming 12 − x (3.5 → 8.5, 10 → 2). Its points run
// from the bottom through the tip to the top, which keeps the contour clockwise on screen, where y
// grows downward.
#define ARROW_LEFT "M8.5,12 L2,7 L8.5,2 Z"
// Three bars (20 x 20) and three dots (4 x 20).
#define THREE_BARS "M3,3 L17,3 A1,1 0 0,1 17,5 L3,5 A1,1 0 0,1 3,3 Z M3,9 L17,9 A1,1 0 0,1 17,11 L3,11 A1,1 0 0,1 3,9 Z M3,15 L17,15 A1,1 0 0,1 17,17 L3,17 A1,1 0 0,1 3,15 Z"
// Each dot is a circle of radius 1.75 drawn as two half arcs, since an SVG arc whose start and end
// coincide draws nothing. The centres sit at x 2 and y 4.5, 10 and 15.5, 5.5 apart. The 3.5-unit
// dots leave 0.25 on each side of the 4-unit document.
#define THREE_DOTS "M0.25,4.5 A1.75,1.75 0 1,1 3.75,4.5 A1.75,1.75 0 1,1 0.25,4.5 Z M0.25,10 A1.75,1.75 0 1,1 3.75,10 A1.75,1.75 0 1,1 0.25,10 Z M0.25,15.5 A1.75,1.75 0 1,1 3.75,15.5 A1.75,1.75 0 1,1 0.25,15.5 Z"
// Folder with a solid top band (18 x 16); a cross of two bars, one path each, as they
// overlap (12 x 12).
#define FOLDER "M1,3.5 A1.5,1.5 0 0,1 2.5,2 L6.5,2 L8.5,4 L15.5,4 A1.5,1.5 0 0,1 17,5.5 L17,12.5 A1.5,1.5 0 0,1 15.5,14 L2.5,14 A1.5,1.5 0 0,1 1,12.5 Z M2.75,7 L2.75,12.25 L15.25,12.25 L15.25,7 Z"
// A bar 1.76 wide from about (2.5, 2.5) to (9.5, 9.5): two straight sides joined by half circles
// of radius 0.88 around those points.
#define CROSS_BAR_1 "M3.12,1.88 L10.12,8.88 A0.88,0.88 0 0,1 8.88,10.12 L1.88,3.12 A0.88,0.88 0 0,1 3.12,1.88 Z"
// The mirror bar, crossing the first at (6, 6). DOCUMENT's root style is even-odd, so both
// contours in one path would leave their overlap empty; as separate paths, each fills whole.
#define CROSS_BAR_2 "M10.12,3.12 L3.12,10.12 A0.88,0.88 0 0,1 1.88,8.88 L8.88,1.88 A0.88,0.88 0 0,1 10.12,3.12 Z"
// Sample values: square dots along one sine period over a centre line (20 x 20; separate
// paths, as the middle dot lies on the line).
#define SAMPLE_LINE "M2.5,10 L17.5,10 A0.5,0.5 0 0,1 17.5,11 L2.5,11 A0.5,0.5 0 0,1 2.5,10 Z"
// Five 2 x 2 squares at x 2, 5, 8, 11 and 14, three units apart. The middle one spans y 9 to 11
// and overlaps the line's y 10 to 11, which one even-odd path would cut open.
#define SAMPLE_DOTS "M2,5 L4,5 L4,7 L2,7 Z M5,2 L7,2 L7,4 L5,4 Z M8,9 L10,9 L10,11 L8,11 Z M11,16 L13,16 L13,18 L11,18 Z M14,13 L16,13 L16,15 L14,15 Z"
// The maker's mark (30 x 30): a cube whose three faces (light top, medium left, dark right)
// are split into two facets each.
#define CUBE_TOP "M15,2.4 L25.79,8.25 L15,14.1 L4.21,8.25 Z"
// The cube is symmetric across x = 15, with each left-side x matching 30 − x on the right (3.76 ↔
// 26.24, 14.22 ↔ 15.78, 14.55 ↔ 15.45, 4.09 ↔ 25.91).
#define CUBE_LEFT "M3.76,9.03 L14.22,15.45 L14.55,27.72 L4.09,21.3 Z"
#define CUBE_RIGHT "M15.78,15.45 L26.24,9.03 L25.91,21.3 L15.45,27.72 Z"
// Facets 1 and 2 together cover CUBE_RIGHT, split along its diagonal from (15.78, 15.45) to
// (25.91, 21.3).
#define CUBE_FACET_1 "M15.78,15.45 L25.91,21.3 L15.45,27.72 Z"
#define CUBE_FACET_2 "M15.78,15.45 L26.24,9.03 L25.91,21.3 Z"
// Facets 3 and 4 cover CUBE_LEFT, split from (14.22, 15.45) to (4.09, 21.3).
#define CUBE_FACET_3 "M3.76,9.03 L14.22,15.45 L4.09,21.3 Z"
#define CUBE_FACET_4 "M14.22,15.45 L14.55,27.72 L4.09,21.3 Z"
// Facets 5 and 6 cover CUBE_TOP, split down x = 15. The top face ends at y 14.1 while the side
// faces begin at y 15.45, so a narrow gap separates the faces.
#define CUBE_FACET_5 "M15,2.4 L15,14.1 L4.21,8.25 Z"
#define CUBE_FACET_6 "M15,2.4 L25.79,8.25 L15,14.1 Z"
// One ring for mono, two for stereo (20 x 20): filled even-odd, so the crossings stay open.
#define RING "M3.5,10 A6.5,6.5 0 1,1 16.5,10 A6.5,6.5 0 1,1 3.5,10 Z M5,10 A5,5 0 1,0 15,10 A5,5 0 1,0 5,10 Z"
// Two rings centred at (7, 10) and (13, 10), six units apart, each with an outer radius of 5.5 and
// an inner radius of 4. Their bands are therefore 1.5 wide, like RING's (6.5 − 5). The inner
// contours run the other way (sweep flag 0). Where the bands cross, two contours cover each point,
// and even-odd leaves those points empty.
#define TWO_RINGS "M1.5,10 A5.5,5.5 0 1,1 12.5,10 A5.5,5.5 0 1,1 1.5,10 Z M3,10 A4,4 0 1,0 11,10 A4,4 0 1,0 3,10 Z M7.5,10 A5.5,5.5 0 1,1 18.5,10 A5.5,5.5 0 1,1 7.5,10 Z M9,10 A4,4 0 1,0 17,10 A4,4 0 1,0 9,10 Z"
// Eyes (20 x 20): crossed out (cut where the slash passes), and open with its iris.
#define EYE_CROSSED "M1.5,10 L2.38,8.45 L3.54,7.1 L4.94,5.99 L6.52,5.17 L8.23,4.67 L10,4.5 L11.77,4.67 L12.77,4.97 L4.27,13.47 L3.54,12.9 L2.38,11.55 Z M3.96,11.14 L4.92,12.13 L5.32,12.41 L11.56,6.17 L11.37,6.12 L10,6 L8.63,6.12 L7.29,6.48 L6.05,7.07 L4.92,7.87 L3.96,8.86 L3.18,10 Z M6.88,10.86 L6.81,10.63 L6.75,10 L6.81,9.37 L7,8.76 L7.3,8.19 L7.7,7.7 L8.19,7.3 L8.76,7 L9.37,6.81 L10,6.75 L10.63,6.81 L10.86,6.88 Z M15.73,6.53 L16.46,7.1 L17.62,8.45 L18.5,10 L17.62,11.55 L16.46,12.9 L15.06,14.01 L13.48,14.83 L11.77,15.33 L10,15.5 L8.23,15.33 L7.23,15.03 Z M8.44,13.83 L8.63,13.88 L10,14 L11.37,13.88 L12.71,13.52 L13.95,12.93 L15.08,12.13 L16.04,11.14 L16.82,10 L16.04,8.86 L15.08,7.87 L14.68,7.59 Z M13.25,10 L13.19,10.63 L13,11.24 L12.7,11.81 L12.3,12.3 L11.81,12.7 L11.24,13 L10.63,13.19 L10,13.25 L9.37,13.19 L9.14,13.12 L13.12,9.14 L13.19,9.37 Z M2.72,16.22 L16.22,2.72 A0.75,0.75 0 0,1 17.28,3.78 L3.78,17.28 A0.75,0.75 0 0,1 2.72,16.22 Z"
// An almond made of two arcs of radius 9.32 between (1.5, 10) and (18.5, 10). A smaller almond of
// radius 7.82 between (3.18, 10) and (16.82, 10) runs the other way as the hole. An iris circle of
// radius 3.25 at the centre runs the same way as the outside, so it fills under either rule: one
// winding under non-zero, three contours under even-odd.
#define EYE_OPEN "M1.5,10 A9.32,9.32 0 0,1 18.5,10 A9.32,9.32 0 0,1 1.5,10 Z M3.18,10 A7.82,7.82 0 0,0 16.82,10 A7.82,7.82 0 0,0 3.18,10 Z M6.75,10 A3.25,3.25 0 1,1 13.25,10 A3.25,3.25 0 1,1 6.75,10 Z"
// Phase symbol (16 x 16): a ring with a slash through it (non-zero: the slash crosses the ring).
#define PHASE_SYMBOL "M2.5,8 A5.5,5.5 0 1,1 13.5,8 A5.5,5.5 0 1,1 2.5,8 Z M4,8 A4,4 0 1,0 12,8 A4,4 0 1,0 4,8 Z M2.22,12.72 L12.72,2.22 A0.75,0.75 0 0,1 13.78,3.28 L3.28,13.78 A0.75,0.75 0 0,1 2.22,12.72 Z"
// Microphones (24 x 24): a ball head with two grille slits on a tapered handle, upright and
// turned 45 degrees with the head to the upper right or, mirrored, to the upper left.
#define MIC_UPRIGHT "M7,6.5 A5,5 0 1,1 17,6.5 A5,5 0 1,1 7,6.5 Z M8.5,5.5 L15.5,5.5 L15.5,4.5 L8.5,4.5 Z M8.5,8.5 L15.5,8.5 L15.5,7.5 L8.5,7.5 Z M9.5,12.75 L14.5,12.75 L13.25,20.75 A1.25,1.25 0 0,1 10.75,20.75 Z M12.5,21.5 L12.5,23 A0.5,0.5 0 0,1 11.5,23 L11.5,21.5 A0.5,0.5 0 0,1 12.5,21.5 Z"
// The two lying microphones are mirror images across x = 12. The head centre (15.89, 8.11) here
// becomes (8.11, 8.11) in MIC_HEAD_LEFT, and the slits and handle follow.
#define MIC_HEAD_RIGHT "M10.89,8.11 A5,5 0 1,1 20.89,8.11 A5,5 0 1,1 10.89,8.11 Z M14.12,4.93 L19.07,9.88 L19.78,9.17 L14.83,4.22 Z M12,7.05 L16.95,12 L17.66,11.29 L12.71,6.34 Z M9.7,10.76 L13.24,14.3 L6.7,19.07 A1.25,1.25 0 0,1 4.93,17.3 Z M5.64,19.07 L4.58,20.13 A0.5,0.5 0 0,1 3.87,19.42 L4.93,18.36 A0.5,0.5 0 0,1 5.64,19.07 Z"
#define MIC_HEAD_LEFT "M3.11,8.11 A5,5 0 1,1 13.11,8.11 A5,5 0 1,1 3.11,8.11 Z M9.17,4.22 L4.22,9.17 L4.93,9.88 L9.88,4.93 Z M11.29,6.34 L6.34,11.29 L7.05,12 L12,7.05 Z M14.3,10.76 L19.07,17.3 A1.25,1.25 0 0,1 17.3,19.07 L10.76,14.3 Z M19.07,18.36 L20.13,19.42 A0.5,0.5 0 0,1 19.42,20.13 L18.36,19.07 A0.5,0.5 0 0,1 19.07,18.36 Z"

// Padlocks: the shackle swung open to the right (27 x 28), and closed (18 x 23).
#define PADLOCK_OPEN "M13,15 L13,7 A7,7 0 0,1 27,7 L27,11 L24.5,11 L24.5,7 A4.5,4.5 0 0,0 15.5,7 L15.5,15 Z M2,14 L16,14 A2,2 0 0,1 18,16 L18,26 A2,2 0 0,1 16,28 L2,28 A2,2 0 0,1 0,26 L0,16 A2,2 0 0,1 2,14 Z M9.75,21.58 A1.75,1.75 0 1,0 8.25,21.58 L8.25,24 L9.75,24 Z"
// The closed shackle's legs are 2.5 wide (outer arc radius 7, inner 4.5) and reach down to y 9.5,
// half a unit into the body, which starts at y 9. The body is 18 x 14 with corners of radius 2.
// The keyhole, a circle of radius 1.75 with a slot down to y 19, runs counter-clockwise as a hole.
// PADLOCK_OPEN has the same body five units lower and the shackle moved 11 units right, with its
// right leg stopping at y 11.
#define PADLOCK_CLOSED "M2,9.5 L2,7 A7,7 0 0,1 16,7 L16,9.5 L13.5,9.5 L13.5,7 A4.5,4.5 0 0,0 4.5,7 L4.5,9.5 Z M2,9 L16,9 A2,2 0 0,1 18,11 L18,21 A2,2 0 0,1 16,23 L2,23 A2,2 0 0,1 0,21 L0,11 A2,2 0 0,1 2,9 Z M9.75,16.58 A1.75,1.75 0 1,0 8.25,16.58 L8.25,19 L9.75,19 Z"

// Builds a whole SVG document by adjacent string-literal concatenation, so width, height and
// content must themselves be literals. The root style sets fill-rule:evenodd, a property that SVG
// passes down to the paths inside.
#define DOCUMENT(width, height, content)                                                                    \
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" width "px\" height=\"" height                    \
    "px\" style=\"fill-rule:evenodd;clip-rule:evenodd;stroke-linejoin:round;stroke-miterlimit:2;\">" content \
    "</svg>"
// The same document with a non-zero fill rule. PHASE_SYMBOL needs it, since its slash crosses the
// ring and even-odd would cut holes where the two overlap.
#define SHAPE_DOCUMENT(width, height, content)                                                              \
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" width "px\" height=\"" height                    \
    "px\" style=\"fill-rule:nonzero;clip-rule:nonzero;stroke-linejoin:round;stroke-miterlimit:2;\">" content \
    "</svg>"
// One path element, with data and style spliced in as literals.
#define PATH(data, style) "<path d=\"" data "\" style=\"" style "\"/>"
#define GROUP(content) "<g>" content "</g>"
// Being unfilled, this rectangle draws nothing, yet it still counts toward the logo's shape
// bounds.
#define LOGO_FRAME(identifier) "<rect id=\"" identifier "\" x=\"0\" y=\"0\" width=\"30\" height=\"30\" style=\"fill:none;\"/>"
// Strokes a contour 1 unit wide without filling it; the normal logo draws its three faces this
// way.
#define OUTLINE(identifier, data)                                                                           \
    "<path id=\"" identifier "\" d=\"" data "\" style=\"fill:none;stroke:rgb(165,164,164);stroke-width:1px;\"/>"
// clang-format on

namespace Torvel::Icons
{
// clang-format off
const char* const bypassNormal = DOCUMENT ("18", "20", PATH (POWER_SYMBOL, "fill:#5c5a5a;fill-opacity:0.8;"));
// In POWER_SYMBOL's ring, the outer arcs of radius 7 span a chord whose ends lie 4.5 from its
// middle. The centre therefore sits sqrt(49 − 20.25) ≈ 5.36 below y 5.64, at about (9, 11). With
// the inner radius 5, the band is 2 wide. The bar runs from x 8 to 10 and y 3 to 10, with round
// ends of radius 1.
const char* const bypassNormalHover = DOCUMENT ("18", "20", PATH (POWER_SYMBOL, "fill:#ffffff;"));
// Except for the logo, every pressed document fills at opacity 0.4.
const char* const bypassNormalPressed = DOCUMENT ("18", "20", PATH (POWER_SYMBOL, "fill:#a5a4a4;fill-opacity:0.4;"));
const char* const bypassActive = DOCUMENT ("18", "20", PATH (POWER_SYMBOL, "fill:#cf3d28;"));
const char* const bypassActiveHover = DOCUMENT ("18", "19", PATH (POWER_SYMBOL, "fill:#b0afaf;"));
const char* const bypassActivePressed = DOCUMENT ("18", "20", PATH (POWER_SYMBOL, "fill:#a5a4a4;fill-opacity:0.4;"));
const char* const navNextNormal = DOCUMENT ("12", "14", PATH (ARROW_RIGHT, "fill:#a5a4a4;"));
const char* const navNextHover = DOCUMENT ("12", "14", PATH (ARROW_RIGHT, "fill:#ffffff;"));
// The pressed next arrow uses the shifted triangle in an 11-unit-wide document; the pressed
// previous arrow keeps the normal triangle.
const char* const navNextPressed = DOCUMENT ("11", "14", PATH (ARROW_RIGHT_PRESSED, "fill:#a5a4a4;fill-opacity:0.4;"));
const char* const navPrevNormal = DOCUMENT ("12", "14", PATH (ARROW_LEFT, "fill:#a5a4a4;"));
const char* const navPrevHover = DOCUMENT ("12", "14", PATH (ARROW_LEFT, "fill:#ffffff;"));
const char* const navPrevPressed = DOCUMENT ("12", "14", PATH (ARROW_LEFT, "fill:#a5a4a4;fill-opacity:0.4;"));
const char* const hamburgerNormal = DOCUMENT ("20", "20", PATH (THREE_BARS, "fill:#a5a4a4;"));
const char* const hamburgerOver = DOCUMENT ("20", "20", PATH (THREE_BARS, "fill:#ffffff;"));
const char* const hamburgerDown = DOCUMENT ("20", "20", PATH (THREE_BARS, "fill:#a5a4a4;fill-opacity:0.4;"));
const char* const kebabNormal = DOCUMENT ("4", "20", PATH (THREE_DOTS, "fill:#a5a4a4;"));
const char* const kebabOver = DOCUMENT ("4", "20", PATH (THREE_DOTS, "fill:#ffffff;"));
const char* const kebabDown = DOCUMENT ("4", "20", PATH (THREE_DOTS, "fill:#a5a4a4;fill-opacity:0.4;"));
const char* const folder = DOCUMENT ("18", "16", PATH (FOLDER, "fill:#a5a4a4;fill-opacity:0.4;"));
const char* const folderHover = DOCUMENT ("18", "16", PATH (FOLDER, "fill:#ffffff;"));
const char* const folderPressed = DOCUMENT ("18", "16", PATH (FOLDER, "fill:#a5a4a4;fill-opacity:0.4;"));
// The cross's two bars go in as two PATHs within one document, which keeps their overlap filled
// under the even-odd root style.
const char* const unload = DOCUMENT ("12", "12", PATH (CROSS_BAR_1, "fill:#a5a4a4;fill-opacity:0.4;") PATH (CROSS_BAR_2, "fill:#a5a4a4;fill-opacity:0.4;"));
const char* const unloadHover = DOCUMENT ("12", "12", PATH (CROSS_BAR_1, "fill:#ffffff;") PATH (CROSS_BAR_2, "fill:#ffffff;"));
const char* const unloadPressed = DOCUMENT ("12", "12", PATH (CROSS_BAR_1, "fill:#a5a4a4;fill-opacity:0.4;") PATH (CROSS_BAR_2, "fill:#a5a4a4;fill-opacity:0.4;"));
// The line and the dots also go in as separate PATHs, for the same reason.
const char* const resampleNormal = DOCUMENT ("20", "20", PATH (SAMPLE_LINE, "fill:#a5a4a4;") PATH (SAMPLE_DOTS, "fill:#a5a4a4;"));
const char* const resampleNormalHover = DOCUMENT ("20", "20", PATH (SAMPLE_LINE, "fill:#ffffff;") PATH (SAMPLE_DOTS, "fill:#ffffff;"));
const char* const resampleNormalPressed = DOCUMENT ("20", "20", PATH (SAMPLE_LINE, "fill:#a5a4a4;fill-opacity:0.4;") PATH (SAMPLE_DOTS, "fill:#a5a4a4;fill-opacity:0.4;"));
const char* const resampleActive = DOCUMENT ("20", "20", PATH (SAMPLE_LINE, "fill:#cf3d28;") PATH (SAMPLE_DOTS, "fill:#cf3d28;"));
const char* const resampleActiveHover = DOCUMENT ("20", "20", PATH (SAMPLE_LINE, "fill:#ffffff;") PATH (SAMPLE_DOTS, "fill:#ffffff;"));
const char* const resampleActivePressed = DOCUMENT ("20", "20", PATH (SAMPLE_LINE, "fill:#a5a4a4;fill-opacity:0.4;") PATH (SAMPLE_DOTS, "fill:#a5a4a4;fill-opacity:0.4;"));
// The normal logo is only the transparent frame plus stroked outlines of the three faces. The
// hover and pressed logos fill the six facets instead, and in both the channel values rise from
// facet 1 to facet 6.
const char* const torvelNormal = DOCUMENT ("30", "30", LOGO_FRAME ("torvel_normal") OUTLINE ("torvel_med", CUBE_LEFT) OUTLINE ("torvel_dark", CUBE_RIGHT) OUTLINE ("torvel_light", CUBE_TOP));
const char* const torvelOver = DOCUMENT ("30", "30", LOGO_FRAME ("torvel_over") PATH (CUBE_FACET_1, "fill:rgb(168,38,35);") PATH (CUBE_FACET_2, "fill:rgb(175,41,36);") PATH (CUBE_FACET_3, "fill:rgb(208,60,40);") PATH (CUBE_FACET_4, "fill:rgb(208,60,40);") PATH (CUBE_FACET_5, "fill:rgb(223,72,42);") PATH (CUBE_FACET_6, "fill:rgb(240,85,43);"));
const char* const torvelDown = DOCUMENT ("30", "30", LOGO_FRAME ("torvel_down") PATH (CUBE_FACET_1, "fill:rgb(102,102,102);") PATH (CUBE_FACET_2, "fill:rgb(117,117,117);") PATH (CUBE_FACET_3, "fill:rgb(148,148,148);") PATH (CUBE_FACET_4, "fill:rgb(161,161,161);") PATH (CUBE_FACET_5, "fill:rgb(184,184,184);") PATH (CUBE_FACET_6, "fill:rgb(204,204,204);"));
// The mono and stereo documents use the even-odd DOCUMENT and wrap their path in a group.
const char* const mixMono = DOCUMENT ("20", "20", GROUP (PATH (RING, "fill:#a5a4a4;")));
const char* const mixMonoHover = DOCUMENT ("20", "20", GROUP (PATH (RING, "fill:#ffffff;")));
const char* const mixMonoPressed = DOCUMENT ("20", "20", GROUP (PATH (RING, "fill:#a5a4a4;fill-opacity:0.4;")));
const char* const mixStereo = DOCUMENT ("20", "20", GROUP (PATH (TWO_RINGS, "fill:#a5a4a4;")));
const char* const mixStereoHover = DOCUMENT ("20", "20", GROUP (PATH (TWO_RINGS, "fill:#ffffff;")));
const char* const mixStereoPressed = DOCUMENT ("20", "20", GROUP (PATH (TWO_RINGS, "fill:#a5a4a4;fill-opacity:0.4;")));
const char* const cabNormalOff = SHAPE_DOCUMENT ("20", "20", GROUP (PATH (EYE_CROSSED, "fill:#a5a4a4;")));
const char* const cabNormalHover = SHAPE_DOCUMENT ("20", "20", GROUP (PATH (EYE_CROSSED, "fill:#ffffff;")));
const char* const cabNormalPressed = SHAPE_DOCUMENT ("20", "20", GROUP (PATH (EYE_CROSSED, "fill:#a5a4a4;fill-opacity:0.4;")));
const char* const cabNormalOn = SHAPE_DOCUMENT ("20", "20", GROUP (PATH (EYE_OPEN, "fill:#a5a4a4;")));
const char* const cabNormalOnHover = SHAPE_DOCUMENT ("20", "20", GROUP (PATH (EYE_OPEN, "fill:#ffffff;")));
const char* const cabNormalOnPressed = SHAPE_DOCUMENT ("20", "20", GROUP (PATH (EYE_OPEN, "fill:#a5a4a4;fill-opacity:0.4;")));
const char* const phaseNormal = SHAPE_DOCUMENT ("16", "16", PATH (PHASE_SYMBOL, "fill:#a5a4a4;"));
const char* const phaseNormalHover = SHAPE_DOCUMENT ("16", "16", PATH (PHASE_SYMBOL, "fill:#ffffff;"));
const char* const phaseNormalPressed = SHAPE_DOCUMENT ("16", "16", PATH (PHASE_SYMBOL, "fill:#a5a4a4;fill-opacity:0.4;"));
// The active phase documents repeat the normal outline and styles, so the drawn shape is the same
// on and off.
const char* const phaseActive = SHAPE_DOCUMENT ("16", "16", PATH (PHASE_SYMBOL, "fill:#a5a4a4;"));
const char* const phaseActiveHover = SHAPE_DOCUMENT ("16", "16", PATH (PHASE_SYMBOL, "fill:#ffffff;"));
const char* const phaseActivePressed = SHAPE_DOCUMENT ("16", "16", PATH (PHASE_SYMBOL, "fill:#a5a4a4;fill-opacity:0.4;"));
// Every microphone state keeps a 24 x 24 document. Shape buttons fit the document's size, so the
// upright and lying outlines come out at one scale.
const char* const micAxisOn = SHAPE_DOCUMENT ("24", "24", PATH (MIC_UPRIGHT, "fill:#a5a4a4;"));
const char* const micAxisOnHover = SHAPE_DOCUMENT ("24", "24", PATH (MIC_UPRIGHT, "fill:#ffffff;"));
const char* const micAxisOnPressed = SHAPE_DOCUMENT ("24", "24", PATH (MIC_UPRIGHT, "fill:#a5a4a4;fill-opacity:0.4;"));
const char* const micAxisOffLeft = SHAPE_DOCUMENT ("24", "24", PATH (MIC_HEAD_RIGHT, "fill:#a5a4a4;"));
const char* const micAxisOffLeftHover = SHAPE_DOCUMENT ("24", "24", PATH (MIC_HEAD_RIGHT, "fill:#ffffff;"));
const char* const micAxisOffLeftPressed = SHAPE_DOCUMENT ("24", "24", PATH (MIC_HEAD_RIGHT, "fill:#a5a4a4;fill-opacity:0.4;"));
const char* const micAxisOffRight = SHAPE_DOCUMENT ("24", "24", PATH (MIC_HEAD_LEFT, "fill:#a5a4a4;"));
const char* const micAxisOffRightHover = SHAPE_DOCUMENT ("24", "24", PATH (MIC_HEAD_LEFT, "fill:#ffffff;"));
const char* const micAxisOffRightPressed = SHAPE_DOCUMENT ("24", "24", PATH (MIC_HEAD_LEFT, "fill:#a5a4a4;fill-opacity:0.4;"));

// clang-format on
const char* const padlockOpenPath = PADLOCK_OPEN;
// Unlike the documents above, the two padlock entries are bare path data, with no svg wrapper,
// fill or size.
const char* const padlockClosedPath = PADLOCK_CLOSED;

// Returns a table of names and documents, built once on the first call as a function-local static;
// later calls get the same array.
const std::array<Document, numDocuments>& allDocuments()
{
    // The list holds 60 entries, and listing more than numDocuments would not compile. The names
    // are kept exactly as written, mixing hyphens and underscores.
    static const std::array<Document, numDocuments> documents{ {
        { "bypass-normal", bypassNormal },
        { "bypass-normal-hover", bypassNormalHover },
        { "bypass-normal-pressed", bypassNormalPressed },
        { "bypass-active", bypassActive },
        { "bypass-active-hover", bypassActiveHover },
        { "bypass-active-pressed", bypassActivePressed },
        { "nav-next-normal", navNextNormal },
        { "nav-next-hover", navNextHover },
        { "nav-next-pressed", navNextPressed },
        { "nav-prev-normal", navPrevNormal },
        { "nav-prev-hover", navPrevHover },
        { "nav-prev-pressed", navPrevPressed },
        { "hamburger_normal", hamburgerNormal },
        { "hamburger_over", hamburgerOver },
        { "hamburger_down", hamburgerDown },
        { "kebab-normal", kebabNormal },
        { "kebab_over", kebabOver },
        { "kebab_down", kebabDown },
        { "folder", folder },
        { "folder-hover", folderHover },
        { "folder-pressed", folderPressed },
        { "unload", unload },
        { "unload-hover", unloadHover },
        { "unload-pressed", unloadPressed },
        { "resample-normal", resampleNormal },
        { "resample-normal-hover", resampleNormalHover },
        { "resample-normal-pressed", resampleNormalPressed },
        { "resample-active", resampleActive },
        { "resample-active-hover", resampleActiveHover },
        { "resample-active-pressed", resampleActivePressed },
        { "torvel_normal", torvelNormal },
        { "torvel_over", torvelOver },
        { "torvel_down", torvelDown },
        { "mix-mono", mixMono },
        { "mix-mono-hover", mixMonoHover },
        { "mix-mono-pressed", mixMonoPressed },
        { "mix-stereo", mixStereo },
        { "mix-stereo-hover", mixStereoHover },
        { "mix-stereo-pressed", mixStereoPressed },
        { "cab-normal-", cabNormalOff },
        { "cab-normal-hover", cabNormalHover },
        { "cab-normal-pressed", cabNormalPressed },
        { "cab-normal-on", cabNormalOn },
        { "cab-normal-on-hover", cabNormalOnHover },
        { "cab-normal-on-pressed", cabNormalOnPressed },
        { "phase-normal", phaseNormal },
        { "phase-normal-hover", phaseNormalHover },
        { "phase-normal-pressed", phaseNormalPressed },
        { "phase-active", phaseActive },
        { "phase-active-hover", phaseActiveHover },
        { "phase-active-pressed", phaseActivePressed },
        { "mic-axis-on", micAxisOn },
        { "mic-axis-on-hover", micAxisOnHover },
        { "mic-axis-on-pressed", micAxisOnPressed },
        { "mic-axis-off-left", micAxisOffLeft },
        { "mic-axis-off-left-hover", micAxisOffLeftHover },
        { "mic-axis-off-left-pressed", micAxisOffLeftPressed },
        { "mic-axis-off-right", micAxisOffRight },
        { "mic-axis-off-right-hover", micAxisOffRightHover },
        { "mic-axis-off-right-pressed", micAxisOffRightPressed },
    } };
    // The array is static, so the returned reference stays valid after the call.
    return documents;
}
} // namespace Torvel::Icons
