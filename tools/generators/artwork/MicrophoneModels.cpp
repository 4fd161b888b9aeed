// SPDX-License-Identifier: GPL-3.0-or-later
#include "MicrophoneModels.h"

#include "PaintKit.h"
#include "Palette.h"

#include <cmath>

namespace MicrophoneModels
{
namespace
{
    // Base colours shared by several models. shade, section and mesh derive each part's dark edges
    // and highlight from them through PaintKit::cylinder.
    const juce::Colour satinBlack{ 0xff202122 };
    const juce::Colour nickel{ 0xffc3c0b8 };
    const juce::Colour steel{ 0xffa6a9ac };
    const juce::Colour champagne{ 0xff9d9583 };
    const juce::Colour darkMesh{ 0xff35373a };
    const juce::Colour lightMesh{ 0xffb9babb };

    // Fills a shape with the body's cylinder shading across [x0, x1].
    void shade (juce::Graphics& g, const juce::Path& shape, juce::Colour base, float x0, float x1,
                const Look& look, float shine = 1.0f)
    {
        // The gradient runs horizontally at y = 0 from x0 to x1, so it shades across the body's
        // width wherever the shape sits vertically. shine scales how far the highlight mixes
        // towards white: 0.55 × shine, so 1.3 gives 0.715.
        g.setGradientFill (PaintKit::cylinder (base, x0, x1, 0.0f, look.lightSide, shine));
        g.fillPath (shape);
    }

    // A closed outline centred on x = 0, with its top edge at y0 spanning ±halfWidth0 and its
    // bottom edge at y1 spanning ±halfWidth1. Equal half-widths give a rectangle.
    juce::Path trapezoid (float y0, float halfWidth0, float y1, float halfWidth1)
    {
        juce::Path p;
        p.startNewSubPath (-halfWidth0, y0);
        p.lineTo (halfWidth0, y0);
        p.lineTo (halfWidth1, y1);
        p.lineTo (-halfWidth1, y1);
        p.closeSubPath();
        return p;
    }

    juce::Path rounded (float x, float y, float w, float h, float corner)
    {
        juce::Path p;
        p.addRoundedRectangle (x, y, w, h, corner);
        return p;
    }

    // One body segment as a trapezoid, shaded across the wider of its two half-widths. For
    // example, section (50, 20, 80, 15) shades from -20 to 20.
    void section (juce::Graphics& g, float y0, float halfWidth0, float y1, float halfWidth1,
                  juce::Colour base, const Look& look, float shine = 1.0f)
    {
        const auto w = std::max (halfWidth0, halfWidth1);
        shade (g, trapezoid (y0, halfWidth0, y1, halfWidth1), base, -w, w, look, shine);
    }

    // A thin chrome ring around the body.
    void ring (juce::Graphics& g, float y, float halfWidth, float height, const Look& look)
    {
        // Chrome with shine 1.3 and 1-unit corners, brighter than the satin bodies it is drawn
        // over.
        shade (g, rounded (-halfWidth, y, 2.0f * halfWidth, height, 1.0f), Palette::chromeMid, -halfWidth,
               halfWidth, look, 1.3f);
        g.setColour (juce::Colours::black.withAlpha (0.3f));
        // A 0.6-unit dark strip along the ring's bottom edge, so the ring reads as standing proud
        // of the body below it.
        g.fillRect (juce::Rectangle<float> (-halfWidth, y + height - 0.6f, 2.0f * halfWidth, 0.6f));
    }

    // Woven mesh: the base shading, then two sets of fine diagonal wires, clipped to the shape.
    void mesh (juce::Graphics& g, const juce::Path& shape, juce::Colour base, const Look& look,
               float pitch = 2.4f)
    {
        // The bounds set both the shading range and the area the wires must cover.
        const auto b = shape.getBounds();
        shade (g, shape, base, b.getX(), b.getRight(), look, 0.8f);
        g.saveState();
        // The clip keeps the wires and the edge gradient inside the shape. The matching
        // restoreState at the end is needed, or everything the caller draws afterwards stays
        // clipped.
        g.reduceClipRegion (shape);
        // Over a bright base (brightness above 0.5) the wires are black at alpha 0.3; over a dark
        // base they are more opaque, at 0.45.
        const auto dark = base.getBrightness() > 0.5f ? juce::Colours::black.withAlpha (0.3f)
                                                      : juce::Colours::black.withAlpha (0.45f);
        // Each wire drops the full height while moving the same distance across, so both sets run
        // at 45 degrees. Sweeping t over ±(width + height) always covers the bounds. For example,
        // a 56 × 104 mesh gives a span of 160 and 134 steps at pitch 2.4.
        const auto span = b.getWidth() + b.getHeight();
        for (float t = -span; t < span; t += pitch)
        {
            g.setColour (dark);
            g.drawLine (b.getX() + t, b.getY(), b.getX() + t + b.getHeight(), b.getBottom(), 0.7f);
            // The second set mirrors the first from the right edge, and the crossings form the
            // weave.
            g.drawLine (b.getRight() - t, b.getY(), b.getRight() - t - b.getHeight(), b.getBottom(), 0.7f);
        }
        // Curvature: the mesh darkens towards its silhouette.
        juce::ColourGradient edge (juce::Colours::black.withAlpha (0.35f), b.getX(), 0.0f,
                                   juce::Colours::black.withAlpha (0.35f), b.getRight(), 0.0f, false);
        // The stops at 0.3 and 0.7 leave the middle untouched, so only the outer 30% on each side
        // darkens, up to alpha 0.35 at the silhouette.
        edge.addColour (0.3, juce::Colours::transparentBlack);
        edge.addColour (0.7, juce::Colours::transparentBlack);
        g.setGradientFill (edge);
        g.fillPath (shape);
        g.restoreState();
    }

    // A front that rounds off from its shoulders to the capsule's tip at the origin, straight (or
    // tapering) from the shoulders down to bottomY.
    juce::Path domedFront (float bottomY, float bottomHalf, float shoulderY, float shoulderHalf)
    {
        // Runs up the left side from bottom to shoulder, then over two cubics that meet at the
        // origin with a level tangent, then down the right side. Control points at 0.2 × shoulderY
        // keep the sides nearly upright until close to the tip: with shoulderY 20 they sit at y =
        // 4. A bottomHalf wider than shoulderHalf flares the sides outward.
        juce::Path p;
        p.startNewSubPath (-bottomHalf, bottomY);
        p.lineTo (-shoulderHalf, shoulderY);
        p.cubicTo (-shoulderHalf, shoulderY * 0.2f, -shoulderHalf * 0.5f, 0.0f, 0.0f, 0.0f);
        p.cubicTo (shoulderHalf * 0.5f, 0.0f, shoulderHalf, shoulderY * 0.2f, shoulderHalf, shoulderY);
        p.lineTo (bottomHalf, bottomY);
        p.closeSubPath();
        return p;
    }

    void slots (juce::Graphics& g, juce::Rectangle<float> area, int count, juce::Colour colour)
    {
        // Each slot gets an equal band of the area. The slot fills the middle half of its band,
        // and its corner radius is half the slot's height, so the ends are fully round. For
        // example, 34 units over 8 slots gives a pitch of 4.25 and slots 2.125 tall.
        const auto pitch = area.getHeight() / (float) count;
        g.setColour (colour);
        for (int i = 0; i < count; ++i)
            g.fillRoundedRectangle (area.getX(), area.getY() + pitch * ((float) i + 0.25f), area.getWidth(),
                                    pitch * 0.5f, pitch * 0.25f);
    }

    void xlr (juce::Graphics& g, float y, float halfWidth, float height, const Look& look)
    {
        // The connector narrows to 94% of its width towards the cable end and is shaded as chrome
        // with shine 1.3.
        section (g, y, halfWidth, y + height, halfWidth * 0.94f, Palette::chromeMid, look, 1.3f);
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        // A dark groove 45% of the way down the connector.
        g.fillRect (juce::Rectangle<float> (-halfWidth, y + height * 0.45f, 2.0f * halfWidth, 0.8f));
    }

    // A face-on body turned towards the speaker: its side shows beside the (narrower) face, shaded
    // darker towards the far edge.
    void turnedSide (juce::Graphics& g, const juce::Path& silhouette, float depth, const Look& look,
                     juce::Colour base)
    {
        // A face-on view (turn 0) shows no side, so nothing is drawn.
        if (look.turn <= 0.0f)
            return;
        auto side = silhouette;
        // The side is a copy of the silhouette shifted sideways. For example, dynamic609 with
        // depth 20, fully turned for side A (turnSide -1), shifts it 20 units left. Callers draw
        // it before the face so the face covers all but the offset strip.
        const auto shift = look.turnSide * depth * look.turn;
        side.applyTransform (juce::AffineTransform::translation (shift, 0.0f));
        const auto b = silhouette.getBounds();
        // The shading starts at the face's edge on the shifted side and darkens outward across the
        // shift, from darker (0.5) to darker (1.6).
        const auto nearEdge = shift < 0.0f ? b.getX() : b.getRight();
        g.setGradientFill (juce::ColourGradient (base.darker (0.5f), nearEdge, 0.0f, base.darker (1.6f),
                                                 nearEdge + shift, 0.0f, false));
        g.fillPath (side);
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.strokePath (side, juce::PathStrokeType (0.8f));
    }

    //==============================================================================
    void dynamic57 (juce::Graphics& g, const Look& look)
    {
        // Ball grille on a short black body.
        section (g, 50.0f, 20.0f, 80.0f, 15.0f, satinBlack, look);
        // The segments meet at shared y values, and the connector ends at 200, the model's length
        // in the table. Parts are drawn back to front, so the grille covers the body's top and the
        // ring, drawn last, covers the seam at 50.
        section (g, 80.0f, 15.0f, 186.0f, 14.0f, satinBlack, look);
        xlr (g, 186.0f, 13.0f, 14.0f, look);
        mesh (g, domedFront (50.0f, 23.0f, 20.0f, 23.0f), lightMesh, look);
        ring (g, 44.0f, 23.5f, 6.0f, look);
    }

    void dynamic201 (juce::Graphics& g, const Look& look)
    {
        // A slim pencil: flat slotted front, one diameter all along.
        section (g, 44.0f, 13.0f, 172.0f, 12.0f, satinBlack, look);
        ring (g, 108.0f, 12.6f, 3.0f, look);
        xlr (g, 172.0f, 11.0f, 13.0f, look);
        // The flat steel front spans y 0 to 44, where the body starts. The ring drawn last at 41
        // covers the join.
        shade (g, rounded (-13.0f, 0.0f, 26.0f, 44.0f, 3.0f), steel, -13.0f, 13.0f, look);
        // Eight slots over 34 units, one every 4.25.
        slots (g, { -10.0f, 5.0f, 20.0f, 34.0f }, 8, juce::Colours::black.withAlpha (0.7f));
        ring (g, 41.0f, 13.3f, 4.0f, look);
    }

    void dynamic421 (juce::Graphics& g, const Look& look)
    {
        // A big rounded head with a slotted insert, on a tapering body.
        section (g, 88.0f, 26.0f, 120.0f, 18.0f, satinBlack, look);
        section (g, 120.0f, 18.0f, 238.0f, 16.5f, satinBlack, look);
        ring (g, 200.0f, 17.2f, 7.0f, look);
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        // Seven short white ticks, 4.4 apart, across the ring at y 200.
        for (int i = -3; i <= 3; ++i)
            g.fillRect (juce::Rectangle<float> ((float) i * 4.4f - 0.5f, 201.5f, 1.0f, 4.0f));
        xlr (g, 238.0f, 15.0f, 12.0f, look);
        const auto head = rounded (-35.0f, 0.0f, 70.0f, 94.0f, 24.0f);
        shade (g, head, juce::Colour (0xff2b2c2e), -35.0f, 35.0f, look);
        const auto insert = rounded (-26.0f, 9.0f, 52.0f, 74.0f, 16.0f);
        shade (g, insert, juce::Colour (0xffa9abad), -26.0f, 26.0f, look);
        g.saveState();
        // The slots span the insert's full width, and clipping to the insert makes their ends
        // follow its rounded corners. Twelve slots over 70 units gives a pitch of about 5.8.
        g.reduceClipRegion (insert);
        slots (g, { -26.0f, 11.0f, 52.0f, 70.0f }, 12, juce::Colour (0xff1a1a1a));
        g.restoreState();
    }

    void dynamic441 (juce::Graphics& g, const Look& look)
    {
        // A long body: vented silver front, black band, long black grip.
        section (g, 128.0f, 21.0f, 306.0f, 17.0f, satinBlack, look);
        xlr (g, 306.0f, 15.5f, 14.0f, look);
        // bottomHalf 22 is wider than shoulderHalf 17, so the silver front flares outward below
        // its shoulders.
        shade (g, domedFront (114.0f, 22.0f, 18.0f, 17.0f), steel, -22.0f, 22.0f, look);
        g.setColour (juce::Colour (0xff141414));
        // Four dark vents running from y 26 to 96 down the front.
        for (float x : { -12.0f, -4.0f, 4.0f, 12.0f })
            g.fillRoundedRectangle (x - 1.4f, 26.0f, 2.8f, 70.0f, 1.4f);
        // Drawn after the front, so this black band covers the front's base at 114. The ring at
        // 128 marks where the grip begins.
        section (g, 110.0f, 22.5f, 130.0f, 22.0f, juce::Colour (0xff111111), look);
        ring (g, 128.0f, 21.5f, 3.0f, look);
    }

    void dynamic609 (juce::Graphics& g, const Look& look)
    {
        // Flat side-address body, face on, hanging from its cable.
        const auto body = rounded (-36.0f, 0.0f, 72.0f, 156.0f, 30.0f);
        // The side goes first so the face covers the copy everywhere except the visible strip.
        turnedSide (g, body, 20.0f, look, steel);
        shade (g, body, steel, -36.0f, 36.0f, look);
        mesh (g, rounded (-28.0f, 10.0f, 56.0f, 104.0f, 23.0f), darkMesh, look);
        g.setColour (juce::Colours::black.withAlpha (0.4f));
        g.fillRoundedRectangle (-20.0f, 126.0f, 40.0f, 4.0f, 2.0f);
        // The cable end tapers from 17 to 8 below the body. It starts 2 units inside the body and
        // is drawn after it, so no gap shows.
        section (g, 154.0f, 17.0f, 190.0f, 8.0f, juce::Colour (0xff151515), look);
    }

    void condenser103 (juce::Graphics& g, const Look& look)
    {
        // Round-topped basket on a slim nickel body; the diaphragm shows through the mesh.
        const auto body = rounded (-28.0f, 96.0f, 56.0f, 190.0f, 4.0f);
        // Back to front: body side, bottom collar, body face, badge, basket side, basket mesh,
        // diaphragm shadow, then the ring over the basket–body seam.
        turnedSide (g, body, 14.0f, look, nickel);
        section (g, 284.0f, 26.0f, 300.0f, 19.0f, nickel, look);
        shade (g, body, nickel, -28.0f, 28.0f, look);
        g.setColour (juce::Colour (0xff2a2a2a));
        g.fillEllipse (-5.0f, 132.0f, 10.0f, 10.0f);
        g.setColour (Palette::accent);
        g.fillEllipse (-2.2f, 134.8f, 4.4f, 4.4f);
        juce::Path basket;
        // Up the left side to y 28, then a radius-28 arc centred at (0, 28). JUCE measures arc
        // angles clockwise from twelve o'clock, so -halfPi to halfPi passes over the top through
        // the origin, the capsule's front. The path then runs down the right side to 98.
        basket.startNewSubPath (-28.0f, 98.0f);
        basket.lineTo (-28.0f, 28.0f);
        basket.addCentredArc (0.0f, 28.0f, 28.0f, 28.0f, 0.0f, -juce::MathConstants<float>::halfPi,
                              juce::MathConstants<float>::halfPi);
        basket.lineTo (28.0f, 98.0f);
        basket.closeSubPath();
        turnedSide (g, basket, 14.0f, look, nickel);
        mesh (g, basket, lightMesh, look, 2.2f);
        g.setColour (juce::Colours::black.withAlpha (0.28f));
        // A dark disc of radius 19 centred at (0, 49), seen through the mesh.
        g.fillEllipse (-19.0f, 30.0f, 38.0f, 38.0f);
        // The ring spans y 94 to 99, covering where the basket (ending at 98) overlaps the body
        // (starting at 96).
        ring (g, 94.0f, 28.5f, 5.0f, look);
    }

    void condenser414 (juce::Graphics& g, const Look& look)
    {
        // Square-shouldered black head on a champagne body.
        section (g, 100.0f, 36.0f, 126.0f, 26.0f, champagne, look);
        const auto body = trapezoid (124.0f, 26.0f, 276.0f, 22.0f);
        turnedSide (g, body, 12.0f, look, champagne);
        shade (g, body, champagne, -26.0f, 26.0f, look);
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        // Two small dark marks either side of the centre line at y 150.
        g.fillRoundedRectangle (-9.0f, 150.0f, 6.0f, 3.0f, 1.0f);
        g.fillRoundedRectangle (3.0f, 150.0f, 6.0f, 3.0f, 1.0f);
        xlr (g, 276.0f, 18.0f, 14.0f, look);
        juce::Path head;
        // The head is 36 wide at its base and 43 near its top. Its upper corners are rounded by
        // 15-unit quadratics, and its base at 102 overlaps the collar's top at 100.
        head.startNewSubPath (-36.0f, 102.0f);
        head.lineTo (-43.0f, 16.0f);
        head.quadraticTo (-43.0f, 0.0f, -28.0f, 0.0f);
        head.lineTo (28.0f, 0.0f);
        head.quadraticTo (43.0f, 0.0f, 43.0f, 16.0f);
        head.lineTo (36.0f, 102.0f);
        head.closeSubPath();
        // The side uses the grille colour, so the turned head reads as one solid block.
        turnedSide (g, head, 16.0f, look, darkMesh);
        mesh (g, head, darkMesh, look, 2.0f);
        g.setColour (Palette::chromeMid.withAlpha (0.8f));
        // The chrome outline is drawn after the mesh so it stays crisp over the wires' clipped
        // ends.
        g.strokePath (head, juce::PathStrokeType (1.6f));
    }

    void ribbon121 (juce::Graphics& g, const Look& look)
    {
        // A slim black bar with a long window over the ribbon.
        const auto body = rounded (-25.0f, 0.0f, 50.0f, 252.0f, 12.0f);
        turnedSide (g, body, 12.0f, look, satinBlack);
        shade (g, body, satinBlack, -25.0f, 25.0f, look);
        const auto window = rounded (-17.0f, 14.0f, 34.0f, 184.0f, 8.0f);
        mesh (g, window, darkMesh, look, 2.0f);
        g.setColour (juce::Colour (0xffd0c8b0).withAlpha (0.35f));
        // A faint strip 3 units wide down the middle of the window, from y 22 to 190.
        g.fillRect (juce::Rectangle<float> (-1.5f, 22.0f, 3.0f, 168.0f));
        // The cable-end taper starts at 250, inside the body's end at 252.
        section (g, 250.0f, 22.0f, 292.0f, 14.0f, satinBlack, look);
        xlr (g, 292.0f, 13.0f, 16.0f, look);
    }

    void ribbon353 (juce::Graphics& g, const Look& look)
    {
        // A chrome pill with a mesh front, held in a yoke on a stem.
        section (g, 160.0f, 8.0f, 300.0f, 8.0f, juce::Colour (0xff2a2a2a), look);
        section (g, 296.0f, 13.0f, 328.0f, 13.0f, Palette::chromeMid, look, 1.3f);
        juce::Path yoke;
        yoke.startNewSubPath (-38.0f, 76.0f);
        yoke.lineTo (-38.0f, 140.0f);
        yoke.quadraticTo (-38.0f, 168.0f, 0.0f, 168.0f);
        yoke.quadraticTo (38.0f, 168.0f, 38.0f, 140.0f);
        yoke.lineTo (38.0f, 76.0f);
        juce::Path yokeBand;
        // Stroking the open yoke curve with rounded caps turns it into a 6-unit band, so the band
        // reaches ±41, the range its shading uses.
        juce::PathStrokeType (6.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (yokeBand, yoke);
        shade (g, yokeBand, Palette::chromeMid, -41.0f, 41.0f, look, 1.2f);
        const auto pill = rounded (-31.0f, 0.0f, 62.0f, 152.0f, 31.0f);
        turnedSide (g, pill, 14.0f, look, Palette::chromeMid);
        shade (g, pill, Palette::chromeMid, -31.0f, 31.0f, look, 1.3f);
        mesh (g, rounded (-25.0f, 7.0f, 50.0f, 138.0f, 25.0f), lightMesh, look, 2.2f);
        // A pivot knob at each yoke arm's end, centred at (±38, 76), with a small highlight above
        // and towards the left.
        for (float x : { -38.0f, 38.0f })
        {
            g.setColour (juce::Colour (0xff1c1c1c));
            g.fillEllipse (x - 6.0f, 70.0f, 12.0f, 12.0f);
            g.setColour (juce::Colours::white.withAlpha (0.35f));
            g.fillEllipse (x - 3.5f, 72.0f, 4.0f, 4.0f);
        }
    }

    // Each length is the y where the drawing's lowest part ends, and each halfWidth is its widest
    // reach. For ribbon353, the connector ends at 328, and the yoke band reaches 38 plus half its
    // 6-unit stroke, 41. MicrophonePainter sizes each frame's layer and places the cable from
    // these values. Only side-address entries have a nonzero aimY.
    const Model models[9] = {
        { "Dynamic 57", 200.0f, 24.0f, false, 0.0f, dynamic57 },
        { "Dynamic 201", 185.0f, 13.5f, false, 0.0f, dynamic201 },
        { "Dynamic 421", 250.0f, 35.0f, false, 0.0f, dynamic421 },
        { "Dynamic 441", 320.0f, 23.0f, false, 0.0f, dynamic441 },
        { "Dynamic 609", 190.0f, 36.0f, true, 60.0f, dynamic609 },
        { "Condenser 103", 300.0f, 28.5f, true, 48.0f, condenser103 },
        { "Condenser 414", 290.0f, 43.0f, true, 50.0f, condenser414 },
        { "Ribbon 121", 308.0f, 25.0f, true, 100.0f, ribbon121 },
        { "Ribbon 353", 328.0f, 41.0f, true, 76.0f, ribbon353 },
    };
} // namespace

const Model& model (int type)
{
    // Out-of-range types are clamped: 0 or less gives the first model, and 12 gives the ninth
    // (index 8).
    return models[juce::jlimit (1, 9, type) - 1];
}
} // namespace MicrophoneModels
