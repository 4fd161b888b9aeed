// SPDX-License-Identifier: GPL-3.0-or-later
#include "KnobPainter.h"

#include "Palette.h"
#include "resources/ArtworkLayout.h"

#include <cmath>

namespace KnobPainter
{
namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;
    constexpr int ridgeCount = 40;
    // Light from the upper left, as an angle clockwise from twelve o'clock.
    constexpr float lightAngle = -0.25f * pi;

    struct Geometry
    {
        juce::Point<float> centre;
        float outer; // edge of the knurled side
        float top;   // edge of the top face
        float pointerInner, pointerWidth;
    };

    juce::Point<float> along (juce::Point<float> centre, float angle, float radius)
    {
        return centre + juce::Point<float> (std::sin (angle), -std::cos (angle)) * radius;
    }

    juce::Rectangle<float> disc (juce::Point<float> centre, float radius)
    {
        return juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre);
    }

    // Shadow and the dark body under the knurling: the same in every frame.
    juce::Image paintUnder (int w, int h, const Geometry& k)
    {
        auto body = PaintKit::newImage (w, h);
        {
            juce::Graphics g (body);
            g.setColour (juce::Colours::black);
            g.fillEllipse (disc (k.centre.translated (0.6f, k.outer * 0.12f), k.outer + 0.5f));
        }
        auto under = PaintKit::shadowOf (body, k.outer * 0.2f, 0.75f);
        juce::Graphics g (under);
        g.setColour (Palette::knobBlack.darker (0.5f));
        g.fillEllipse (disc (k.centre, k.outer));
        return under;
    }

    // Gloss of the conical side, the top face and its chrome ring: fixed by the light.
    juce::Image paintOver (int w, int h, const Geometry& k)
    {
        auto over = PaintKit::newImage (w, h);
        juce::Graphics g (over);
        const auto c = k.centre;

        // The side bends away from the viewer towards its edge: darker outside.
        juce::ColourGradient side (juce::Colours::transparentBlack, c.x, c.y,
                                   juce::Colours::black.withAlpha (0.55f), c.x + k.outer, c.y, true);
        side.addColour ((double) (k.top / k.outer), juce::Colours::transparentBlack);
        g.setGradientFill (side);
        g.fillEllipse (disc (c, k.outer + 0.5f));
        // A soft sheen on the side facing the light.
        juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.16f), along (c, lightAngle, k.outer),
                                    juce::Colours::transparentWhite, c, false);
        g.setGradientFill (sheen);
        juce::Path ring;
        ring.addEllipse (disc (c, k.outer));
        ring.addEllipse (disc (c, k.top));
        ring.setUsingNonZeroWinding (false);
        g.fillPath (ring);

        // Chrome ring: bright towards the light, dark away from it.
        const auto ringWidth = k.outer * 0.09f;
        g.setGradientFill (juce::ColourGradient (Palette::chromeLight, along (c, lightAngle, k.top),
                                                 Palette::chromeDark, along (c, lightAngle + pi, k.top),
                                                 false));
        g.fillEllipse (disc (c, k.top + ringWidth * 0.5f));

        // Top face: black with a soft highlight up and to the left.
        const auto face = k.top - ringWidth * 0.5f;
        juce::ColourGradient top (juce::Colour (0xff3c3c3c), along (c, lightAngle, face * 0.45f),
                                  Palette::knobBlack, along (c, lightAngle + pi, face * 0.9f), true);
        top.addColour (0.55, juce::Colour (0xff1d1d1d));
        g.setGradientFill (top);
        g.fillEllipse (disc (c, face));
        g.setColour (juce::Colours::white.withAlpha (0.1f));
        g.drawEllipse (disc (c, face - 0.6f), 0.8f);
        return over;
    }

    void paintRidges (juce::Graphics& g, const Geometry& k, float turn)
    {
        const auto pitch = 2.0f * pi / (float) ridgeCount;
        for (int i = 0; i < ridgeCount; ++i)
        {
            const auto a = turn + pitch * (float) i;
            // Each ridge is lit by where it faces now, not by where it started.
            const auto lit = 0.5f + 0.5f * std::cos (a - lightAngle);
            const auto colour =
                Palette::knobBlack.interpolatedWith (juce::Colour (0xff8a8a88), 0.08f + 0.55f * lit * lit);
            juce::Path ridge;
            const auto half = pitch * 0.26f;
            ridge.startNewSubPath (along (k.centre, a - half, k.top));
            ridge.lineTo (along (k.centre, a - half * 1.3f, k.outer));
            ridge.lineTo (along (k.centre, a + half * 1.3f, k.outer));
            ridge.lineTo (along (k.centre, a + half, k.top));
            ridge.closeSubPath();
            g.setColour (colour);
            g.fillPath (ridge);
        }
    }

    void paintPointer (juce::Graphics& g, const Geometry& k, float angle)
    {
        juce::Path line;
        line.startNewSubPath (along (k.centre, angle, k.pointerInner));
        line.lineTo (along (k.centre, angle, k.outer - k.pointerWidth * 0.6f));
        const auto stroke = [] (float width)
        { return juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded); };
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.strokePath (line, stroke (k.pointerWidth + 1.2f));
        g.setColour (Palette::pointer);
        g.strokePath (line, stroke (k.pointerWidth));
    }
} // namespace

DrawnPicture paint (int frameWidth, int frameHeight, int frames)
{
    const auto layout = ArtworkLayout::knobGeometry (frameWidth, frameHeight);
    const auto small = frameWidth < 50;
    Geometry k;
    k.centre = { layout.centreX, layout.centreY };
    k.outer = layout.turningRadius - 1.0f;
    k.top = k.outer * 0.72f;
    k.pointerInner = k.outer * 0.16f;
    k.pointerWidth = small ? 2.2f : 3.0f;

    const auto under = paintUnder (frameWidth, frameHeight, k);
    const auto over = paintOver (frameWidth, frameHeight, k);

    auto strip = PaintKit::filmstrip (
        frameWidth, frameHeight, frames,
        [&] (juce::Graphics& g, int frame)
        {
            const auto p = frames > 1 ? (float) frame / (float) (frames - 1) : 0.0f;
            const auto angle = -ArtworkLayout::knobSweepRadians + 2.0f * ArtworkLayout::knobSweepRadians * p;
            g.setOpacity (1.0f); // images take the current colour's opacity
            g.drawImageAt (under, 0, 0);
            paintRidges (g, k, angle);
            g.setOpacity (1.0f); // images take the current colour's opacity
            g.drawImageAt (over, 0, 0);
            paintPointer (g, k, angle);
        });
    return DrawnPicture (strip, frames);
}
} // namespace KnobPainter
