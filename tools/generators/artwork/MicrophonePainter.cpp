// SPDX-License-Identifier: GPL-3.0-or-later
#include "MicrophonePainter.h"

#include "MicrophoneModels.h"
#include "resources/ArtworkLayout.h"

#include <cmath>

namespace MicrophonePainter
{
namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;
    // End-address microphones lie this far from upright when angled.
    constexpr float tilt = 0.33f * pi;
    // A side-address microphone turned to the speaker shows a narrower face.
    constexpr float turnedFace = 0.8f;
    // At the far end of the distance axis the microphone is drawn this much smaller.
    constexpr float farShrink = 0.2f;
    const juce::Point<float> light{ -0.6f, -0.8f };

    juce::Rectangle<float> boundsUnder (const MicrophoneModels::Model& m, const juce::AffineTransform& t)
    {
        return juce::Rectangle<float> (-m.halfWidth, 0.0f, 2.0f * m.halfWidth, m.length).transformedBy (t);
    }

    juce::Path cablePath (juce::Point<float> tail, juce::Point<float> direction, float frameHeight,
                          float scale)
    {
        juce::Path cable;
        cable.startNewSubPath (tail);
        const auto out = tail + direction * (40.0f * scale);
        const auto drift = direction.x * 50.0f * scale;
        cable.cubicTo (out, { tail.x + drift + 6.0f, frameHeight - 70.0f },
                       { tail.x + drift, frameHeight + 30.0f });
        return cable;
    }

    void drawCable (juce::Graphics& g, const juce::Path& cable, float scale)
    {
        const auto stroke = [] (float width)
        { return juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded); };
        g.setColour (juce::Colour (0xff121212));
        g.strokePath (cable, stroke (8.0f * scale));
        g.setColour (juce::Colours::white.withAlpha (0.16f));
        g.strokePath (cable, stroke (2.2f * scale),
                      juce::AffineTransform::translation (-1.6f * scale, -0.6f * scale));
    }
} // namespace

DrawnPicture paint (int type, bool angled, bool sideA, int width, int frameHeight, int frames)
{
    const auto& pad = ArtworkLayout::microphonePads[(size_t) (type - 1)];
    const auto& m = MicrophoneModels::model (type);
    const auto a = angled ? 1 : 0;
    // The pad draws side A's picture against the right edge of its grab rectangle and side B's
    // against the left edge; the rectangle's top is at -offset.
    const juce::Rectangle<float> handle ((float) (sideA ? width - pad.handleWidth[a] : 0),
                                         (float) -pad.offset[a], (float) pad.handleWidth[a],
                                         (float) pad.handleHeight[a]);

    // Pose at the nearest distance.
    MicrophoneModels::Look look;
    auto pose = juce::AffineTransform();
    if (angled && m.sideAddress)
    {
        look.turn = 1.0f;
        look.turnSide = sideA ? -1.0f : 1.0f;
        pose = juce::AffineTransform::scale (turnedFace, 1.0f);
    }
    else if (angled)
    {
        // Head towards the speaker's centre: upper right on side A, upper left on side B.
        pose = juce::AffineTransform::rotation (sideA ? tilt : -tilt);
    }
    const auto box = boundsUnder (m, pose);
    constexpr float margin = 10.0f;
    juce::Point<float> shift;
    if (angled && !m.sideAddress)
        shift = { sideA ? handle.getRight() - margin - box.getRight() : handle.getX() + margin - box.getX(),
                  handle.getY() + margin - box.getY() };
    else
        shift = { handle.getCentreX() - box.getCentreX(), handle.getY() + 8.0f - box.getY() };
    pose = pose.translated (shift);
    const auto aim = juce::Point<float> (0.0f, m.aimY).transformedBy (pose);

    auto axisX = juce::Point<float> (1.0f, 0.0f).transformedBy (pose)
                 - juce::Point<float> (0.0f, 0.0f).transformedBy (pose);
    axisX /= axisX.getDistanceFromOrigin();
    look.lightSide = juce::jlimit (-1.0f, 1.0f, 1.3f * (axisX.x * light.x + axisX.y * light.y));

    // Frames are mostly empty: each is composed in a small image around the microphone and placed
    // on the transparent strip.
    DrawnPicture strip (width, frameHeight * frames, frames);
    for (int frame = 0; frame < frames; ++frame)
    {
        const auto d = frames > 1 ? (float) frame / (float) (frames - 1) : 0.0f;
        const auto s = 1.0f - farShrink * d;
        const auto t = pose.followedBy (juce::AffineTransform::scale (s, s, aim.x, aim.y));

        const auto tail = juce::Point<float> (0.0f, m.length - 2.0f).transformedBy (t);
        auto down = juce::Point<float> (0.0f, m.length).transformedBy (t)
                    - juce::Point<float> (0.0f, 0.0f).transformedBy (t);
        down /= down.getDistanceFromOrigin();
        const auto cable = cablePath (tail, down, (float) frameHeight, s);

        // Microphone and cable on a layer of their own, which also gives the shadow's shape.
        const auto shadowRadius = 3.0f + 11.0f * d;
        const juce::Point<int> shadowOffset ((int) std::lround (3.0f + 5.0f * d),
                                             (int) std::lround (6.0f + 16.0f * d));
        const juce::Rectangle<int> frameArea (0, 0, width, frameHeight);
        const auto area = boundsUnder (m, t)
                              .getUnion (cable.getBounds())
                              .expanded (shadowRadius * 2.0f + 4.0f)
                              .getSmallestIntegerContainer()
                              .getIntersection (frameArea);
        auto layer = PaintKit::newImage (area.getWidth(), area.getHeight());
        {
            juce::Graphics lg (layer);
            lg.addTransform (juce::AffineTransform::translation (-area.toFloat().getPosition()));
            drawCable (lg, cable, s);
            lg.addTransform (t);
            m.draw (lg, look);
        }
        const auto shadow = PaintKit::shadowOf (layer, shadowRadius, 0.75f - 0.3f * d, 12);

        const auto composed = area.getUnion (area + shadowOffset).getIntersection (frameArea);
        auto picture = PaintKit::newImage (composed.getWidth(), composed.getHeight());
        {
            juce::Graphics g (picture);
            g.setOpacity (1.0f);
            g.drawImageAt (shadow, area.getX() + shadowOffset.x - composed.getX(),
                           area.getY() + shadowOffset.y - composed.getY());
            g.drawImageAt (layer, area.getX() - composed.getX(), area.getY() - composed.getY());
        }
        strip.place (picture, composed.getX(), frame * frameHeight + composed.getY());
    }
    return strip;
}
} // namespace MicrophonePainter
