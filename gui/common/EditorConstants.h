// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Read-only constants of the editor: panel names and captions, fixed texts, SVG names,
// character sets for numeric entry, theme colours, the level meter's bars and the bars'
// layout. Everything here is plain constant data, fixed before any code runs; the few JUCE
// objects (paths, string arrays) are made on first use by the accessors below, so reading
// a constant is safe at any time, even while the library is being loaded.
// The XML names of the state documents live with the core (plugin/SharedConstants.h).
namespace shared::editor
{
/** A colour held as plain data; converts to juce::Colour wherever one is expected. */
struct ArgbColour
{
    juce::uint32 argb;

    juce::Colour colour() const noexcept { return juce::Colour (argb); }
    operator juce::Colour() const noexcept { return colour(); }
};

/** An integer rectangle held as plain data; converts to juce::Rectangle<int>. */
struct IntRect
{
    int x, y, width, height;

    juce::Rectangle<int> rectangle() const noexcept { return { x, y, width, height }; }
    operator juce::Rectangle<int>() const noexcept { return rectangle(); }
};

template <std::size_t N>
using TextList = std::array<const char*, N>;

/** A copy of a text list as a juce::StringArray, for the JUCE calls that want one. */
template <std::size_t N>
juce::StringArray toStringArray (const TextList<N>& texts)
{
    juce::StringArray result;
    for (const char* text : texts)
        result.add (juce::String::fromUTF8 (text));
    return result;
}

/** A popup menu's heading and its four items. */
struct MenuDescriptor
{
    const char* name;
    TextList<4> items;

    /** Position of the item with this text, -1 when there is none. Nothing reads it. */
    int indexOfItem (juce::StringRef text) const noexcept;
};

// Panel names (component IDs) and captions.
inline constexpr const char* topPanelName = "TOP";
inline constexpr const char* cabinetPanelName = "CABINET";
inline constexpr const char* bottomPanelName = "BOTTOM";
inline constexpr const char* gateCaption = "GATE";
inline constexpr const char* filterCaption = "FILTER";
inline constexpr const char* limiterCaption = "LIMITER";

// Fixed texts and text lists.
inline constexpr TextList<2> impulseListTexts{ "Impulse Response", "Load Impulse Response" };
inline constexpr const char* impulseChooserTitle = "Select Impulse Response to load";
inline constexpr TextList<2> outClipTexts{ "OUT", "CLIP" };
inline constexpr const char* developedByText = "Developed by :";
/** The About box's scrolling credits. The scrambling animation needs every name to be at most
    one character longer than the one before it (also from the last back to the first). */
inline constexpr TextList<15> creditNames{ "Mara Lindqvist", "Tobias Renner",  "Ines Carvalho",
                                           "Lena Vossberg",  "Samuel Okafor",  "Rosa Quintana",
                                           "David Ashgrove", "Jonah Whitcomb", "Hanna Kowalsky",
                                           "Felix Marchant", "Clara Benedict", "Yusuf Demirtas",
                                           "Pavel Hrubesch", "Oskar Lindholm", "Greta Sandoval" };
/** The credits as one shared juce::StringArray (the scrolling text keeps a pointer to it). */
const juce::StringArray& creditNameArray();
inline constexpr TextList<3> panSideTexts{ "L", "R", "CENTER" };
inline constexpr TextList<2> volumeSliderLabels{ "VOL", "" };
inline constexpr TextList<3> panSliderLabels{ "PAN", "", "" };
inline constexpr TextList<5> mixSliderLabels{ "A", "B", "MIX", "", "" };
/** Label texts of the volume (0), pan (1) and mix (2) kinds of slider; empty for other kinds. */
juce::StringArray sliderLabelSet (int kind);
inline constexpr MenuDescriptor oversamplingMenu{ "OVERSAMPLING", { "OFF", "2x", "4x", "8x" } };

// Element and attribute names read by the SVG helpers.
inline constexpr const char* svgPath = "path";
inline constexpr const char* svgEllipse = "ellipse";
inline constexpr const char* svgCircle = "circle";
inline constexpr const char* svgRect = "rect";
inline constexpr const char* svgGroup = "g";
inline constexpr const char* svgD = "d";
inline constexpr const char* svgCx = "cx";
inline constexpr const char* svgCy = "cy";
inline constexpr const char* svgR = "r";
inline constexpr const char* svgRx = "rx";
inline constexpr const char* svgRy = "ry";
inline constexpr const char* svgX = "x";
inline constexpr const char* svgY = "y";
inline constexpr const char* svgWidth = "width";
inline constexpr const char* svgHeight = "height";
inline constexpr const char* svgViewBox = "viewBox";

// Characters admitted by the numeric text boxes (the digit set ends in a second 0, which
// admits nothing more).
inline constexpr const char* digitCharacters = "01234567890";
inline constexpr const char* signedNumberCharacters = "01234567890-.";
inline constexpr const char* unsignedNumberCharacters = "01234567890.";

// Theme colours. The derived ones are written out; the tests check them against JUCE's own
// colour arithmetic (grey at alpha 0.1, black brightened by 0.1).
inline constexpr ArgbColour themeAccent{ 0xffed562b };
inline constexpr ArgbColour themeGrey{ 0xffa5a4a4 };
inline constexpr ArgbColour textGrey{ 0xffa5a4a4 };
inline constexpr ArgbColour themeGreyFaint{ 0x1aa5a4a4 };
inline constexpr ArgbColour themeBlackLift{ 0xff171717 };
inline constexpr ArgbColour themeBlack{ 0xff000000 };
inline constexpr ArgbColour panelBlack{ 0xff000000 };
inline constexpr ArgbColour themeWhite{ 0xffffffff };
inline constexpr ArgbColour panLeftBlue{ 0xff61d0ff };
inline constexpr ArgbColour panRightRed{ 0xffeb364b };
inline constexpr ArgbColour meterGreen{ 0xff6fbe44 };
inline constexpr ArgbColour meterYellow{ 0xfffed402 };
inline constexpr ArgbColour meterRed{ 0xffc72026 };

// The level meter: ten slanted bars, 16 units high (y 7 to 23), together spanning x 4 to 54.
inline constexpr int numMeterBars = 10;
inline constexpr int numMeterShapes = numMeterBars + 1;
/** SVG path data of bars 1 to 10 (index 0 here is bar 1). */
inline constexpr TextList<numMeterBars> meterBarPathData{
    "M7.77,23L4,23L7.77,7L11.55,7L7.77,23Z",        "M12.49,23L8.72,23L12.49,7L16.26,7L12.49,23Z",
    "M17.21,23L13.43,23L17.21,7L20.98,7L17.21,23Z", "M21.92,23L18.15,23L21.92,7L25.7,7L21.92,23Z",
    "M26.64,23L22.87,23L26.64,7L30.42,7L26.64,23Z", "M31.36,23L27.58,23L31.36,7L35.13,7L31.36,23Z",
    "M36.08,23L32.3,23L36.08,7L39.85,7L36.08,23Z",  "M40.79,23L37.02,23L40.79,7L44.57,7L40.79,23Z",
    "M45.51,23L41.74,23L45.51,7L49.28,7L45.51,23Z", "M50.23,23L46.45,23L50.23,7L54,7L50.23,23Z"
};
/** The order in which shape 0 (all ten bars, the idle backdrop) holds the bars. */
inline constexpr std::array<int, numMeterBars> meterBackdropOrder{ 1, 9, 2, 4, 6, 8, 10, 3, 5, 7 };
/** Shape 0 is every bar in one path; shape i (1 to 10) is bar i. Made once, on first use. */
const juce::Path& meterBarPath (int index);
inline constexpr std::array<ArgbColour, numMeterShapes> meterBarColours{
    themeGrey,  meterGreen,  meterGreen,  meterGreen,  meterGreen, meterGreen,
    meterGreen, meterYellow, meterYellow, meterYellow, meterRed
};

// The top and bottom bars' painting: the whole bar and the preset box's area within it,
// in the editor's 650 x 650 design units.
inline constexpr std::array<IntRect, 2> topBarRects{ IntRect{ 0, 0, 650, 30 }, IntRect{ 197, 3, 256, 24 } };
} // namespace shared::editor
