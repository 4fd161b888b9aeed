// SPDX-License-Identifier: GPL-3.0-or-later
#include "SwitchPainter.h"

#include "Palette.h"

#include <cmath>

namespace SwitchPainter
{
namespace
{
    // Used to place hexagon vertices and jewel facets around a full circle.
    constexpr float pi = juce::MathConstants<float>::pi;

    // A square of side twice the radius centred on the point. It serves as the bounds of ellipses
    // and as the box for diagonal gradients.
    juce::Rectangle<float> disc (juce::Point<float> centre, float radius)
    {
        return juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre);
    }

    // Up and down are drawn as a shank with a ball end. Centre points at the viewer and shows only
    // the ball.
    enum class Lever
    {
        up,
        centre,
        down
    };

    // A soft shadow of a shape drawn by paintShape, offset down and to the right.
    template <typename PaintShape>
    void castShadow (juce::Graphics& g, int w, int h, juce::Point<float> offset, float radius, float opacity,
                     PaintShape&& paintShape)
    {
        // The shape is drawn in black on a fresh image the size of the frame, shifted by the
        // offset, blurred by shadowOf, then drawn at the origin. w and h must therefore match the
        // frame for the shadow to line up.
        auto shape = PaintKit::newImage (w, h);
        {
            juce::Graphics s (shape);
            s.setColour (juce::Colours::black);
            s.addTransform (juce::AffineTransform::translation (offset));
            paintShape (s);
        }
        // A caller may have left a translucent colour set on g, which would otherwise fade the
        // shadow.
        g.setOpacity (1.0f); // images take the current colour's opacity
        g.drawImageAt (PaintKit::shadowOf (shape, radius, opacity), 0, 0);
    }

    juce::Path hexagon (juce::Point<float> centre, float radius)
    {
        juce::Path p;
        for (int i = 0; i < 6; ++i)
        {
            // Vertices sit every 60 degrees starting at 30. With y growing downwards, this puts
            // one vertex straight above and one straight below the centre, and leaves the left and
            // right sides vertical.
            const auto a = pi / 6.0f + (float) i * pi / 3.0f;
            const auto pt = centre + juce::Point<float> (std::cos (a), std::sin (a)) * radius;
            if (i == 0)
                p.startNewSubPath (pt);
            else
                p.lineTo (pt);
        }
        p.closeSubPath();
        return p;
    }

    // The bat lever's end, where the shank widens into a ball.
    juce::Point<float> leverTip (juce::Point<float> pivot, float length, Lever lever)
    {
        // Screen y grows downwards, so up subtracts the length. Callers deal with centre before
        // asking for a tip.
        return pivot.translated (0.0f, (lever == Lever::up ? -1.0f : 1.0f) * length);
    }

    // The bat lever as a path: a tapered shank from the pivot and a round end.
    juce::Path leverShape (juce::Point<float> pivot, float nut, float length, Lever lever)
    {
        juce::Path p;
        if (lever == Lever::centre)
        {
            // Pointing at the viewer: only the end shows, a little above the bushing.
            p.addEllipse (disc (pivot.translated (0.0f, -nut * 0.12f), nut * 0.5f));
            return p;
        }
        const auto tip = leverTip (pivot, length, lever);
        // The shank widens from pivot to tip. With nut 9, the half-widths are 2.34 and 3.24, and
        // the ball's radius is 4.14, so the end reads as a knob wider than the shank.
        const auto baseHalf = nut * 0.26f, tipHalf = nut * 0.36f;
        p.startNewSubPath (pivot.translated (-baseHalf, 0.0f));
        p.lineTo (tip.translated (-tipHalf, 0.0f));
        p.lineTo (tip.translated (tipHalf, 0.0f));
        p.lineTo (pivot.translated (baseHalf, 0.0f));
        p.closeSubPath();
        p.addEllipse (disc (tip, nut * 0.46f));
        return p;
    }

    void paintToggleSwitch (juce::Graphics& g, int w, int h, juce::Point<float> pivot, float nut,
                            float length, Lever lever)
    {
        // Nut and bushing shadow, then the lever's own longer shadow.
        castShadow (g, w, h, { 1.0f, 2.0f }, nut * 0.35f, 0.55f,
                    [&] (juce::Graphics& s) { s.fillPath (hexagon (pivot, nut)); });
        castShadow (g, w, h, { 2.0f, lever == Lever::centre ? 3.0f : 4.0f }, nut * 0.3f, 0.5f,
                    [&] (juce::Graphics& s) { s.fillPath (leverShape (pivot, nut, length, lever)); });

        const auto box = disc (pivot, nut);
        g.setGradientFill (juce::ColourGradient (Palette::chromeLight, box.getTopLeft(), Palette::chromeDark,
                                                 box.getBottomRight(), false));
        g.fillPath (hexagon (pivot, nut));
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.strokePath (hexagon (pivot, nut), juce::PathStrokeType (0.7f));
        // Threaded bushing.
        const auto bush = disc (pivot, nut * 0.62f);
        // The gradient runs the opposite way to the nut's, light at the bottom right, which sets
        // the bushing apart from the nut around it.
        g.setGradientFill (juce::ColourGradient (Palette::chromeDark, bush.getTopLeft(), Palette::chromeLight,
                                                 bush.getBottomRight(), false));
        g.fillEllipse (bush);
        g.setColour (juce::Colours::black.withAlpha (0.25f));
        g.drawEllipse (bush.reduced (nut * 0.12f), 0.6f);
        // This still uses the 25% black set above: a dark hole at the bushing's centre.
        g.fillEllipse (disc (pivot, nut * 0.3f));

        const auto shape = leverShape (pivot, nut, length, lever);
        const auto bounds = shape.getBounds();
        // Shading runs across the lever's own horizontal bounds, with the light a little to the
        // left.
        g.setGradientFill (
            PaintKit::cylinder (Palette::chromeMid, bounds.getX(), bounds.getRight(), pivot.y, -0.5f));
        g.fillPath (shape);
        // The ball end: a small sphere lit from the upper left.
        const auto end =
            lever == Lever::centre ? pivot.translated (0.0f, -nut * 0.12f) : leverTip (pivot, length, lever);
        const auto endRadius = lever == Lever::centre ? nut * 0.5f : nut * 0.46f;
        juce::ColourGradient ball (Palette::chromeLight,
                                   end.translated (-endRadius * 0.35f, -endRadius * 0.4f),
                                   Palette::chromeDark, end.translated (endRadius, endRadius * 0.6f), true);
        ball.addColour (0.5, Palette::chromeMid);
        g.setGradientFill (ball);
        g.fillEllipse (disc (end, endRadius));
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        // The outline is stroked after the ball so the shank and ball share one dark edge.
        g.strokePath (shape, juce::PathStrokeType (0.7f));
        g.setColour (juce::Colours::white.withAlpha (0.9f));
        // The highlight sits at the ball gradient's light point.
        g.fillEllipse (disc (end.translated (-endRadius * 0.35f, -endRadius * 0.4f), endRadius * 0.28f));
    }

    // A round lamp in a chrome bezel; lit lamps glow onto the panel around them.
    void paintLamp (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour, bool lit,
                    bool jewel, float glowRadius)
    {
        // The glow is painted first so the bezel and glass lie over it.
        if (lit)
            PaintKit::glow (g, centre, glowRadius, colour, 0.45f);
        // From the outside in: an offset dark shadow, the chrome bezel at 1.38 radii, a dark ring
        // at 1.05 radii, then the glass.
        const auto bezel = disc (centre, radius * 1.38f);
        g.setColour (juce::Colours::black.withAlpha (0.4f));
        g.fillEllipse (bezel.translated (0.5f, 1.2f).expanded (0.5f));
        g.setGradientFill (juce::ColourGradient (Palette::chromeLight, bezel.getTopLeft(),
                                                 Palette::chromeDark, bezel.getBottomRight(), false));
        g.fillEllipse (bezel);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillEllipse (disc (centre, radius * 1.05f));

        const auto glass = disc (centre, radius);
        // A lit lamp blends its colour 65% towards white at the core and darkens it at the rim. An
        // unlit lamp ignores the colour and uses lampUnlit, so every dark lamp looks the same.
        const auto core =
            lit ? colour.interpolatedWith (juce::Colours::white, 0.65f) : Palette::lampUnlit.brighter (0.3f);
        const auto rim = lit ? colour.darker (0.35f) : Palette::lampUnlit.darker (0.6f);
        juce::ColourGradient grad (core, centre, rim, centre.translated (radius, 0.0f), true);
        grad.addColour (0.55, lit ? colour : Palette::lampUnlit);
        g.setGradientFill (grad);
        g.fillEllipse (glass);
        if (jewel)
        {
            // Facets: a star of faint lines over the glass.
            g.setColour ((lit ? juce::Colours::white : juce::Colours::black).withAlpha (lit ? 0.22f : 0.35f));
            // Eight facet lines at 22.5 degrees plus multiples of 45, reaching 95% of the radius,
            // with a ring at half the radius.
            for (int i = 0; i < 8; ++i)
            {
                const auto a = (float) i * pi / 4.0f + pi / 8.0f;
                g.drawLine (
                    { centre, centre + juce::Point<float> (std::cos (a), std::sin (a)) * radius * 0.95f },
                    0.6f);
            }
            g.drawEllipse (disc (centre, radius * 0.5f), 0.6f);
        }
        // The specular spot is brighter on a lit lamp.
        g.setColour (juce::Colours::white.withAlpha (lit ? 0.9f : 0.55f));
        g.fillEllipse (disc (centre.translated (-radius * 0.35f, -radius * 0.38f), radius * 0.22f));
    }
} // namespace

DrawnPicture paintPower (int width, int frameHeight)
{
    const auto cx = width * 0.5f;
    auto strip =
        PaintKit::filmstrip (width, frameHeight, 2,
                             [&] (juce::Graphics& g, int frame)
                             {
                                 // Frame 1 is the on state: lever up and jewel lit.
                                 const bool on = frame == 1;
                                 paintToggleSwitch (g, width, frameHeight, { cx, frameHeight * 0.66f }, 9.0f,
                                                    21.0f, on ? Lever::up : Lever::down);
                                 // The glow radius is half the width, so the jewel's light reaches
                                 // the picture's side edges.
                                 paintLamp (g, { cx, 19.0f }, 10.0f, Palette::jewel, on, true, cx);
                             });
    return DrawnPicture (strip, 2);
}

DrawnPicture paintToggle (int width, int frameHeight, bool ampOn)
{
    const auto cx = width * 0.5f;
    auto strip = PaintKit::filmstrip (
        width, frameHeight, 2,
        [&] (juce::Graphics& g, int frame)
        {
            // The lamp needs both the up frame and ampOn. In the amp-off strip, both frames show
            // dark glass.
            const bool up = frame == 1;
            paintToggleSwitch (g, width, frameHeight, { cx, 40.0f }, 7.0f, 15.0f,
                               up ? Lever::up : Lever::down);
            paintLamp (g, { cx, 10.0f }, 4.0f, Palette::accent, ampOn && up, false, 10.0f);
        });
    return DrawnPicture (strip, 2);
}

DrawnPicture paintSelector (int width, int frameHeight, const std::array<const char*, 3>& labels,
                            const std::array<juce::Colour, 3>& lampColours, bool lit)
{
    // Lever on the left at x 20. The lamps are at x 43, 14 px from the top, at mid-height and 14
    // px from the bottom. Each label is centred at x 56.5 beside its lamp.
    const juce::Point<float> pivot{ 20.0f, frameHeight * 0.5f };
    const float lampX = 43.0f, lampY[3] = { 14.0f, frameHeight * 0.5f, frameHeight - 14.0f };
    auto strip = PaintKit::filmstrip (
        width, frameHeight, 3,
        [&] (juce::Graphics& g, int frame)
        {
            // Frame k maps to position k: 0 is up, 1 is centre, 2 is down. The lamp lit in each
            // frame is the one with the same index.
            const Lever lever = frame == 0 ? Lever::up : frame == 1 ? Lever::centre : Lever::down;
            paintToggleSwitch (g, width, frameHeight, pivot, 8.5f, 19.0f, lever);
            for (int i = 0; i < 3; ++i)
            {
                paintLamp (g, { lampX, lampY[i] }, 3.6f, lampColours[(size_t) i], lit && i == frame, false,
                           11.0f);
                g.setColour (Palette::ink);
                PaintKit::drawSpacedText (g, labels[(size_t) i], PaintKit::bold (13.0f), 0.0f,
                                          { 56.5f, lampY[i] });
            }
        });
    return DrawnPicture (strip, 3);
}

DrawnPicture paintFader (int width, int frameHeight, int frames)
{
    const auto cx = width * 0.5f;
    // The cap's centre travels from 17 px above the bottom (frame 0) to 16 px from the top (last
    // frame).
    const float top = 16.0f, bottom = (float) frameHeight - 17.0f;
    const juce::Rectangle<float> slot (cx - 2.5f, 8.0f, 5.0f, (float) frameHeight - 16.0f);

    auto strip = PaintKit::filmstrip (
        width, frameHeight, frames,
        [&] (juce::Graphics& g, int frame)
        {
            g.setColour (juce::Colours::white.withAlpha (0.5f));
            // A white slot, slightly lower and larger, drawn first leaves a light lip below the
            // dark slot.
            g.fillRoundedRectangle (slot.translated (0.0f, 0.8f).expanded (0.6f), 2.5f);
            g.setColour (juce::Colour (0xff0c0c0c));
            g.fillRoundedRectangle (slot, 2.5f);

            // A single frame puts the cap at the bottom without dividing by zero. Example: 11
            // frames and frame height 200 put frame 5 at p = 0.5, so capY = 183 + (16 − 183) × 0.5
            // = 99.5.
            const auto p = frames > 1 ? (float) frame / (float) (frames - 1) : 0.0f;
            const auto capY = bottom + (top - bottom) * p;
            const auto cap = juce::Rectangle<float> (24.0f, 13.0f).withCentre ({ cx, capY });
            // The shadow is recast in every frame because the cap moves.
            castShadow (g, width, frameHeight, { 0.5f, 2.5f }, 3.0f, 0.6f,
                        [&] (juce::Graphics& s) { s.fillRoundedRectangle (cap, 2.5f); });
            juce::ColourGradient body (juce::Colour (0xff4a4a4a), cap.getX(), cap.getY(),
                                       juce::Colour (0xff0e0e0e), cap.getX(), cap.getBottom(), false);
            // Close stops at 0.45 and 0.55 make a sharp step in brightness, a ridge across the
            // cap's middle.
            body.addColour (0.45, juce::Colour (0xff222222));
            body.addColour (0.55, juce::Colour (0xff141414));
            g.setGradientFill (body);
            g.fillRoundedRectangle (cap, 2.5f);
            g.setColour (juce::Colours::white.withAlpha (0.18f));
            g.drawRoundedRectangle (cap.reduced (0.5f), 2.0f, 0.8f);
            g.setColour (Palette::pointer);
            // The cream pointer line is 1.6 px tall, 6 px shorter than the cap, and centred on it.
            g.fillRect (juce::Rectangle<float> (cap.getWidth() - 6.0f, 1.6f).withCentre (cap.getCentre()));
        });
    return DrawnPicture (strip, frames);
}
} // namespace SwitchPainter
