// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// A small SVG reader for the icons: it collects the path, ellipse, circle and rect elements
// of a document (and of its first-level groups) into one path and fits that path into a
// rectangle through the document's view box or size. Transforms and styles play no part.
namespace Torvel
{
/** Which elements the readers collect. Any other number collects nothing. */
enum SvgShapeKind : int
{
    svgAllShapes = 0, // paths, then ellipses, then circles, then rectangles
    svgPathsOnly = 1,
    svgEllipsesOnly = 2,
    svgCirclesOnly = 3,
    svgRectsOnly = 4
};

/** How an icon's path is drawn. Any other number draws nothing. */
enum SvgFillMode : int
{
    svgStroke = 0,
    svgFillNonZero = 1,
    svgFillEvenOdd = 2
};

/** Where an icon button's colour comes from: always its on-colour, or the on- or off-colour
    by its toggle state. Under the mouse and while pressed it takes the button colours. */
enum class SvgColourRule
{
    fixed,
    byToggle
};

/** An icon button's eight sources, in the order of JUCE's setImages: normal, over, down,
    disabled, normal-on, over-on, down-on, disabled-on. The disabled ones are never drawn. */
using SvgButtonSources = std::array<const char*, 8>;

/** Fitted paths of one button, kept per source and target rectangle so that a paint does not
    parse its document again. */
class SvgPathCache
{
public:
    const juce::Path& get (const char* svgText, juce::Rectangle<int> target);

private:
    struct Entry
    {
        const char* source = nullptr;
        juce::Rectangle<int> target;
        juce::Path path;
    };
    std::array<Entry, 8> entries;
    std::size_t nextSlot = 0;
};

juce::Path createPathFromSvg (const char* svgText, juce::Rectangle<int> target, int kind = svgAllShapes);
juce::Path createPathFromSvgElement (const juce::XmlElement& root, juce::Rectangle<int> target,
                                     int kind = svgAllShapes);
juce::Path createPathFromSvgText (const char* svgText, int kind = svgAllShapes);

juce::Path addSvgGroups (const juce::XmlElement& element, int kind);
juce::Path addSvgShapes (const juce::XmlElement& element, int kind);
juce::Path addSvgEllipses (const juce::XmlElement& element);
juce::Path addSvgCircles (const juce::XmlElement& element);
juce::Path addSvgRects (const juce::XmlElement& element);

/** Four numbers separated by single commas, semicolons or white-space characters; an empty
    piece (two separators in a row) or a missing one reads 0. */
juce::Rectangle<float> parseSvgViewBox (juce::StringRef text);
/** The number at the start of the text after any white space ("18px" reads 18); no number,
    or one that is not finite, reads 0. */
float parseSvgFloat (juce::StringRef text);

/** A drawable of the path: filled in the colour (svgFillNonZero), or stroked in it with mitered
    joints and butt ends (svgStroke, svgFillEvenOdd); any other mode sets the path only. */
std::unique_ptr<juce::DrawablePath> createDrawablePath (const juce::Path& path, juce::Colour colour, int mode,
                                                        float strokeWidth);

/** Index of the source for a button state: down 2, else highlighted 1, else 0; plus 4 when on. */
int svgSourceIndex (bool highlighted, bool down, bool toggledOn) noexcept;

/** The colour an icon button draws in for its state (alpha 1, or 0.25 when disabled). */
juce::Colour svgIconColour (juce::Button& button, bool highlighted, bool down, SvgColourRule rule);

/** Draws one source into the button's bounds less the inset. With a cache the fitted path is
    taken from it; without one the document is parsed now. */
void drawSvgIcon (juce::Graphics& g, bool highlighted, bool down, juce::Button& button, const char* svgText,
                  int fillMode, const juce::PathStrokeType& stroke, int inset, SvgColourRule rule,
                  SvgPathCache* cache = nullptr);

/** Picks the source for the button's state and draws it. */
void drawSvgButtonState (juce::Graphics& g, bool highlighted, bool down, juce::Button& button,
                         const SvgButtonSources& sources, int fillMode, const juce::PathStrokeType& stroke,
                         int inset, SvgColourRule rule, SvgPathCache* cache = nullptr);
} // namespace Torvel
