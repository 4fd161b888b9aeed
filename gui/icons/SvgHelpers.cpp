// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/icons/SvgHelpers.h"

#include "gui/common/EditorConstants.h"

#include <cmath>

namespace Torvel
{
namespace
{
    namespace names = shared::editor;

    // A missing attribute yields an empty string, which parseSvgFloat reads as 0, so absent
    // coordinates or sizes become 0.
    float numberAttribute (const juce::XmlElement& element, const char* name)
    {
        return parseSvgFloat (element.getStringAttribute (name));
    }

    // Visits only the element's direct children with the tag, in document order, and lets addShape
    // append each one to a single path.
    template <typename AddShape>
    juce::Path collectChildren (const juce::XmlElement& element, const char* tag, AddShape addShape)
    {
        juce::Path result;
        for (const auto* child : element.getChildWithTagNameIterator (tag))
            addShape (result, *child);
        return result;
    }

    // Tab, CR and LF count as well as the space, so a view box written over several lines still
    // reads.
    bool isViewBoxSeparator (juce::juce_wchar c) noexcept
    {
        return c == ',' || c == ';' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }
} // namespace

// Entries are matched by the document pointer and the rectangle, not by text, so two equal strings
// at different addresses take separate slots. A fresh entry has a null source and an empty
// rectangle, so a null document at an empty target hits it and gets the same empty path
// createPathFromSvg would give.
const juce::Path& SvgPathCache::get (const char* svgText, juce::Rectangle<int> target)
{
    for (auto& entry : entries)
        if (entry.source == svgText && entry.target == target)
            return entry.path;

    // On a miss the slots are refilled in turn, oldest first; the returned reference stays valid
    // only until eight further misses come round to the same slot.
    auto& entry = entries[nextSlot];
    nextSlot = (nextSlot + 1) % entries.size();
    entry.source = svgText;
    entry.target = target;
    entry.path = createPathFromSvg (svgText, target);
    return entry.path;
}

// A null pointer and text that is not well-formed XML both give an empty path.
juce::Path createPathFromSvg (const char* svgText, juce::Rectangle<int> target, int kind)
{
    if (svgText == nullptr)
        return {};
    if (const auto root = juce::parseXML (juce::String::fromUTF8 (svgText)))
        return createPathFromSvgElement (*root, target, kind);
    return {};
}

juce::Path createPathFromSvgElement (const juce::XmlElement& root, juce::Rectangle<int> target, int kind)
{
    // Shapes are gathered in document coordinates first, then moved by one transform.
    juce::Path path = addSvgGroups (root, kind);

    // With no view box the width and height attributes give the source rectangle, placed at the
    // origin; "18px" and "20" read as 18 x 20.
    const auto source = root.hasAttribute (names::svgViewBox)
                            ? parseSvgViewBox (root.getStringAttribute (names::svgViewBox))
                            : juce::Rectangle<float> (0.0f, 0.0f, numberAttribute (root, names::svgWidth),
                                                      numberAttribute (root, names::svgHeight));
    // A zero width or height leaves the path unscaled in document units. Otherwise it is scaled
    // evenly and centred: an 18 x 20 document in a 24 x 24 target scales by min (24/18, 24/20) =
    // 1.2 to 21.6 x 24 and moves 1.2 px right.
    if (!source.isEmpty())
        path.applyTransform (juce::RectanglePlacement (juce::RectanglePlacement::centred)
                                 .getTransformToFit (source, target.toFloat()));
    return path;
}

// Unlike createPathFromSvg, the shapes stay in document coordinates with no fitting.
juce::Path createPathFromSvgText (const char* svgText, int kind)
{
    if (svgText == nullptr)
        return {};
    if (const auto root = juce::parseXML (juce::String::fromUTF8 (svgText)))
        return addSvgGroups (*root, kind);
    return {};
}

juce::Path addSvgGroups (const juce::XmlElement& element, int kind)
{
    // Only the first level of groups: deeper ones are not visited.
    juce::Path result;
    // Each group's shapes are added before the root's own, so a group's outline comes first in the
    // path whatever its place in the document.
    for (const auto* group : element.getChildWithTagNameIterator (names::svgGroup))
        result.addPath (addSvgShapes (*group, kind));
    result.addPath (addSvgShapes (element, kind));
    return result;
}

juce::Path addSvgShapes (const juce::XmlElement& element, int kind)
{
    switch (kind)
    {
        case svgAllShapes:
        {
            // The per-kind readers are reused in a fixed order, so each element lands in the path
            // exactly once.
            juce::Path all = addSvgShapes (element, svgPathsOnly);
            all.addPath (addSvgEllipses (element));
            all.addPath (addSvgCircles (element));
            all.addPath (addSvgRects (element));
            return all;
        }
        case svgPathsOnly:
            // Each path element's d attribute goes through JUCE's SVG path parser and is appended
            // whole.
            return collectChildren (
                element, names::svgPath,
                [] (juce::Path& p, const juce::XmlElement& e)
                { p.addPath (juce::Drawable::parseSVGPath (e.getStringAttribute (names::svgD))); });
        case svgEllipsesOnly:
            return addSvgEllipses (element);
        case svgCirclesOnly:
            return addSvgCircles (element);
        case svgRectsOnly:
            return addSvgRects (element);
        // Unknown kind numbers end here and give an empty path rather than an error.
        default:
            return {};
    }
}

juce::Path addSvgEllipses (const juce::XmlElement& element)
{
    return collectChildren (element, names::svgEllipse,
                            [] (juce::Path& p, const juce::XmlElement& e)
                            {
                                const float cx = numberAttribute (e, names::svgCx);
                                const float cy = numberAttribute (e, names::svgCy);
                                const float rx = numberAttribute (e, names::svgRx);
                                const float ry = numberAttribute (e, names::svgRy);
                                // The centre and radii become a bounding box: cx 10 and rx 4 give
                                // x 6 and width 8.
                                p.addEllipse (cx - rx, cy - ry, 2.0f * rx, 2.0f * ry);
                            });
}

juce::Path addSvgCircles (const juce::XmlElement& element)
{
    return collectChildren (element, names::svgCircle,
                            [] (juce::Path& p, const juce::XmlElement& e)
                            {
                                const float cx = numberAttribute (e, names::svgCx);
                                const float cy = numberAttribute (e, names::svgCy);
                                const float r = numberAttribute (e, names::svgR);
                                // A circle is an ellipse with both radii r: cx 8 and r 3 give a
                                // 6-wide box from x 5.
                                p.addEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r);
                            });
}

juce::Path addSvgRects (const juce::XmlElement& element)
{
    return collectChildren (
        element, names::svgRect,
        [] (juce::Path& p, const juce::XmlElement& e)
        {
            // Only x, y, width and height are read, so corner radii play no part.
            p.addRectangle (numberAttribute (e, names::svgX), numberAttribute (e, names::svgY),
                            numberAttribute (e, names::svgWidth), numberAttribute (e, names::svgHeight));
        });
}

// Numbers beyond the fourth are ignored; fewer than four leave the rest at 0.
juce::Rectangle<float> parseSvgViewBox (juce::StringRef text)
{
    std::array<float, 4> values{};
    auto p = text.text.findEndOfWhitespace();
    for (auto& value : values)
    {
        if (p.isEmpty())
            break;
        auto end = p;
        // The piece runs to the next separator or the end, so "0 0 18 20" yields 0, 0, 18 and 20.
        while (!end.isEmpty() && !isViewBoxSeparator (*end))
            ++end;
        value = parseSvgFloat (juce::String (p, end));
        p = end;
        // After "0," a following space begins an empty piece, so "0, 0, 18, 20" reads as 0, 0, 0,
        // 0 and gives an empty rectangle.
        if (!p.isEmpty())
            ++p; // one separator only: the next one starts an empty piece
    }
    return { values[0], values[1], values[2], values[3] };
}

float parseSvgFloat (juce::StringRef text)
{
    auto p = text.text.findEndOfWhitespace();
    // readDoubleValue consumes the leading number and stops at the first character that cannot
    // continue it.
    const auto value = (float) juce::CharacterFunctions::readDoubleValue (p);
    // Infinite or NaN results become 0, so they never reach a path's coordinates.
    return std::isfinite (value) ? value : 0.0f;
}

std::unique_ptr<juce::DrawablePath> createDrawablePath (const juce::Path& path, juce::Colour colour, int mode,
                                                        float strokeWidth)
{
    auto drawable = std::make_unique<juce::DrawablePath>();
    drawable->setPath (path);
    // Only this mode fills; the stroke width matters only in the branch below.
    if (mode == svgFillNonZero)
    {
        drawable->setFill (colour);
    }
    else if (mode == svgStroke || mode == svgFillEvenOdd)
    {
        drawable->setFill (juce::Colours::transparentBlack);
        drawable->setStrokeFill (colour);
        drawable->setStrokeType (
            juce::PathStrokeType (strokeWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
    return drawable;
}

int svgSourceIndex (bool highlighted, bool down, bool toggledOn) noexcept
{
    // Down wins over highlighted: highlighted, down and on together give 2 + 4 = 6. The disabled
    // slots 3 and 7 are never chosen.
    return (down ? 2 : highlighted ? 1 : 0) + (toggledOn ? 4 : 0);
}

juce::Colour svgIconColour (juce::Button& button, bool highlighted, bool down, SvgColourRule rule)
{
    // With the fixed rule the toggle state is not read, so the icon takes the on-colour even when
    // the button is off.
    const bool on = rule == SvgColourRule::fixed || button.getToggleState();
    int colourId = on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId;
    if (highlighted)
        colourId = juce::TextButton::buttonOnColourId;
    // Checked after highlighted, so a pressed button under the mouse takes buttonColourId.
    if (down)
        colourId = juce::TextButton::buttonColourId;
    // The state's alpha replaces the colour's own.
    return button.findColour (colourId, true).withAlpha (button.isEnabled() ? 1.0f : 0.25f);
}

void drawSvgIcon (juce::Graphics& g, bool highlighted, bool down, juce::Button& button, const char* svgText,
                  int fillMode, const juce::PathStrokeType& stroke, int inset, SvgColourRule rule,
                  SvgPathCache* cache)
{
    // An unknown fill mode returns before any parsing or cache use.
    if (fillMode != svgStroke && fillMode != svgFillNonZero && fillMode != svgFillEvenOdd)
        return;

    // A 24 x 24 button with inset 2 fits the icon into 20 x 20 at (2, 2); a new size is a new
    // cache key and is parsed again.
    const auto area = button.getLocalBounds().reduced (inset);
    // The cached path is copied here, so setting its winding below leaves the cached one
    // untouched.
    juce::Path path = cache != nullptr ? cache->get (svgText, area) : createPathFromSvg (svgText, area);

    g.setColour (svgIconColour (button, highlighted, down, rule));
    if (fillMode == svgStroke)
    {
        g.strokePath (path, stroke);
        return;
    }
    // Even-odd winding makes overlapping subpaths, such as a ring's inner and outer circles, leave
    // holes.
    path.setUsingNonZeroWinding (fillMode == svgFillNonZero);
    g.fillPath (path);
}

void drawSvgButtonState (juce::Graphics& g, bool highlighted, bool down, juce::Button& button,
                         const SvgButtonSources& sources, int fillMode, const juce::PathStrokeType& stroke,
                         int inset, SvgColourRule rule, SvgPathCache* cache)
{
    // The toggle state picks the on half of the sources; highlighted and down also go on to choose
    // the colour.
    const int index = svgSourceIndex (highlighted, down, button.getToggleState());
    drawSvgIcon (g, highlighted, down, button, sources[(std::size_t) index], fillMode, stroke, inset, rule,
                 cache);
}
} // namespace Torvel
