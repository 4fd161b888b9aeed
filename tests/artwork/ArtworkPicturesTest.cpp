// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/PieceFilmstrip.h"
#include "resources/Artwork.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace L = ArtworkLayout;

namespace
{
// Every check below goes through this, so pictures stored in pieces and pictures stored whole both
// arrive as one strip.
juce::Image decode (const EmbeddedBlob& blob)
{
    // As the editor decodes them; a microphone's frames, which it decodes one by one, are
    // stacked into the whole strip here.
    return Torvel::PieceFilmstrip::decodeWhole (blob.data, blob.size);
}

// x indexes whole PixelARGB values in the row, so the data must have 4-byte ARGB pixels. The value
// is returned as stored, premultiplied.
juce::PixelARGB pixel (const juce::Image::BitmapData& data, int x, int y)
{
    return reinterpret_cast<const juce::PixelARGB*> (data.getLinePointer (y))[x];
}

// Frame a occupies rows a × frameHeight up to (a + 1) × frameHeight − 1. The result is true only
// if every row of the two frames is byte-identical.
bool sameFrames (const juce::Image& strip, int frameHeight, int a, int b)
{
    const juce::Image::BitmapData data (strip, juce::Image::BitmapData::readOnly);
    // Width times pixelStride covers the whole row, whatever the pixel format.
    const auto rowBytes = (size_t) strip.getWidth() * (size_t) data.pixelStride;
    for (int y = 0; y < frameHeight; ++y)
        if (std::memcmp (data.getLinePointer (a * frameHeight + y), data.getLinePointer (b * frameHeight + y),
                         rowBytes)
            != 0)
            return false;
    return true;
}

// Pixels of a lit lamp: bright and warm (the unlit glass, chrome and print are neither).
int litLampPixels (const juce::Image& strip, int frameHeight, int frame)
{
    const juce::Image::BitmapData data (strip, juce::Image::BitmapData::readOnly);
    int count = 0;
    // Only the rows of the given frame are scanned. For example, frame 2 of a 70-pixel strip
    // covers rows 140 to 209.
    for (int y = frame * frameHeight; y < (frame + 1) * frameHeight; ++y)
        for (int x = 0; x < strip.getWidth(); ++x)
        {
            auto p = pixel (data, x, y);
            // Unpremultiplying makes a colour's thresholds independent of its alpha, although only
            // fully opaque pixels count.
            p.unpremultiply();
            // For example, (250, 190, 120) counts, since red minus blue is 130, while white (255,
            // 255, 255) fails because red minus blue is 0.
            count += p.getAlpha() == 255 && p.getRed() >= 200 && p.getRed() - p.getBlue() >= 90 ? 1 : 0;
        }
    return count;
}
} // namespace

//==============================================================================
// Every embedded picture: it decodes as the editor decodes it, with the table's size, and its
// frames are really different frames (a painter that stacked one frame repeatedly would pass a
// size check).

TEST (ArtworkPictures, DecodeWithTheTablesSizeAndFrames)
{
    // Index -1 stands for the logo strip, then each table picture follows.
    for (int index = -1; index < Artwork::pictureCount; ++index)
    {
        SCOPED_TRACE (index < 0 ? std::string ("logo strip") : "picture " + std::to_string (index));
        const auto layout = index < 0 ? L::logoStrip : Artwork::layout (index);
        const auto blob = index < 0 ? Artwork::logoStrip() : Artwork::picture (index);
        // Only microphone pictures are stored in the sparse form, so SparseFilmstrip::read must
        // succeed exactly for them.
        EXPECT_EQ (SparseFilmstrip::read (blob.data, blob.size).has_value(), L::isMicrophonePicture (index));
        const auto image = decode (blob);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), layout.width);
        EXPECT_EQ (image.getHeight(), layout.height);
        // This is asserted before frameHeight is used, so a remainder ends the case instead of
        // checking misaligned frames.
        ASSERT_EQ (layout.height % layout.frames, 0);
        // Each pair of neighbouring frames must differ somewhere.
        for (int frame = 1; frame < layout.frames; ++frame)
            EXPECT_FALSE (sameFrames (image, layout.frameHeight(), frame - 1, frame)) << "frame " << frame;
    }
}

TEST (ArtworkPictures, TheTableHasTheEditorsFrameLayouts)
{
    // The frame height is the frame count divided into the height. For example, the gain knob's
    // 101 × 70 = 7070, the knob layout used in the generator test.
    const struct
    {
        int index, frames, frameHeight;
    } cases[] = { { L::biasKnob, 101, 42 },
                  { L::gainKnob, 101, 70 },
                  { L::presenceKnob, 101, 70 },
                  { L::channelSwitchOff, 3, 70 },
                  { L::typeSwitchOff, 3, 70 },
                  { L::eqSlider80, 33, 88 },
                  { L::eqSwitchOn, 2, 64 },
                  { L::powerSwitch, 2, 90 },
                  { L::background, 1, 1300 },
                  { 25, 33, 444 },
                  { 60, 33, 444 } };
    // Index 25 and index 60 are given by number and must both have 33 frames of 444 pixels.
    for (const auto& c : cases)
    {
        EXPECT_EQ (Artwork::layout (c.index).frames, c.frames) << c.index;
        EXPECT_EQ (Artwork::layout (c.index).frameHeight(), c.frameHeight) << c.index;
    }
    EXPECT_EQ (L::logoStrip.frameHeight(), 240);
}

TEST (ArtworkPictures, NumbersOutsideTheTableGiveNothing)
{
    // The three indexes are just below the table, one past its last entry, and far beyond it.
    for (int index : { -1, Artwork::pictureCount, 1000 })
    {
        EXPECT_EQ (Artwork::picture (index).data, nullptr);
        EXPECT_EQ (Artwork::picture (index).size, 0u);
        EXPECT_EQ (Artwork::layout (index).width, 0);
        EXPECT_EQ (Artwork::layout (index).frameHeight(), 0);
    }
    // totalBytes must equal the logo strip plus every table picture, with nothing counted twice or
    // left out.
    auto total = Artwork::logoStrip().size;
    for (int index = 0; index < Artwork::pictureCount; ++index)
        total += Artwork::picture (index).size;
    EXPECT_EQ (Artwork::totalBytes(), total);
}

//==============================================================================
// Knobs: only the turning part changes between frames, and the pointer sweeps the knob's range.

TEST (ArtworkPictures, KnobFramesDifferOnlyWhereThePointerTurns)
{
    // All eight knob pictures are checked.
    for (int index : { L::gainKnob, L::lowKnob, L::midKnob, L::highKnob, L::presenceKnob, L::masterKnob,
                       L::biasKnob, L::sagKnob })
    {
        SCOPED_TRACE ("picture " + std::to_string (index));
        const auto layout = Artwork::layout (index);
        const auto strip = decode (Artwork::picture (index));
        ASSERT_TRUE (strip.isValid());
        const auto fh = layout.frameHeight();
        const auto knob = L::knobGeometry (layout.width, fh);
        const juce::Image::BitmapData data (strip, juce::Image::BitmapData::readOnly);

        int differingInside = 0;
        for (int y = 0; y < fh; ++y)
            for (int x = 0; x < layout.width; ++x)
            {
                // Frames 0, 50 and 100 are the minimum, middle and maximum of a 101-frame knob.
                const auto p0 = pixel (data, x, y).getNativeARGB();
                const auto p50 = pixel (data, x, 50 * fh + y).getNativeARGB();
                const auto p100 = pixel (data, x, 100 * fh + y).getNativeARGB();
                // The distance is measured from the pixel's centre, hence the + 0.5 on each axis.
                const auto r = std::hypot ((float) x + 0.5f - knob.centreX, (float) y + 0.5f - knob.centreY);
                // Outside the turning radius, the three frames must match bit for bit.
                if (r > knob.turningRadius)
                {
                    ASSERT_EQ (p0, p50) << "at " << x << ", " << y;
                    ASSERT_EQ (p0, p100) << "at " << x << ", " << y;
                }
                else
                    differingInside += (p0 != p50 ? 1 : 0) + (p50 != p100 ? 1 : 0);
            }
        // Each pixel inside adds 0, 1 or 2 differences, and more than 40 must show up in total.
        EXPECT_GT (differingInside, 40);

        // The pointer, light on the black knob, lies along the frame's angle: minimum, middle, maximum.
        const float angles[] = { -L::knobSweepRadians, 0.0f, L::knobSweepRadians };
        const int frames[] = { 0, 50, 100 };
        for (int a = 0; a < 3; ++a)
            for (int f = 0; f < 3; ++f)
            {
                // The probe sits at 55% of the turning radius. x uses sin and y uses minus cos, so
                // angle 0 points straight up and positive angles lean right.
                const auto reach = knob.turningRadius * 0.55f;
                const auto x = (int) (knob.centreX + std::sin (angles[a]) * reach);
                const auto y = (int) (knob.centreY - std::cos (angles[a]) * reach);
                const auto p = pixel (data, x, frames[f] * fh + y);
                // Brightness is the mean of the stored, premultiplied red, green and blue
                // channels, scaled to 0 to 1.
                const auto brightness = (p.getRed() + p.getGreen() + p.getBlue()) / (3.0f * 255.0f);
                // angles[a] belongs to frames[a], so only the diagonal pairs should show the light
                // pointer. Every other pair should show dark knob.
                if (a == f)
                    EXPECT_GT (brightness, 0.6f) << "frame " << frames[f] << " angle " << a;
                else
                    EXPECT_LT (brightness, 0.4f) << "frame " << frames[f] << " angle " << a;
            }
    }
}

//==============================================================================
// Switches: lamps light only in the amp-on pictures.

TEST (ArtworkPictures, AmpOffPicturesShowNoLitLamp)
{
    // Every frame of the four amp-off switch pictures must have zero lit pixels.
    for (int index : { L::channelSwitchOff, L::typeSwitchOff, L::modeSwitchOff, L::eqSwitchOff })
    {
        const auto layout = Artwork::layout (index);
        const auto strip = decode (Artwork::picture (index));
        for (int frame = 0; frame < layout.frames; ++frame)
            EXPECT_EQ (litLampPixels (strip, layout.frameHeight(), frame), 0) << index << " frame " << frame;
    }
    // Their amp-on counterparts light a lamp for every switch position they show as on.
    const struct
    {
        int index, frame;
    } lit[] = { { 1, 0 },
                { 2, 1 },
                { 3, 2 },
                { L::typeSwitchOn, 0 },
                { L::typeSwitchOn, 2 },
                { L::modeSwitchOn, 1 },
                { L::eqSwitchOn, 1 },
                { L::powerSwitch, 1 } };
    // Indexes 1, 2 and 3 are given by number and tested at frames 0, 1 and 2. Each listed frame
    // needs more than 10 lit pixels.
    for (const auto& c : lit)
    {
        const auto layout = Artwork::layout (c.index);
        EXPECT_GT (litLampPixels (decode (Artwork::picture (c.index)), layout.frameHeight(), c.frame), 10)
            << c.index << " frame " << c.frame;
    }
    // Frame 0 of the power switch and of the mode-on switch, with their 90- and 64-pixel frame
    // heights written out, must show no lit lamp.
    EXPECT_EQ (litLampPixels (decode (Artwork::picture (L::powerSwitch)), 90, 0), 0);
    EXPECT_EQ (litLampPixels (decode (Artwork::picture (L::modeSwitchOn)), 64, 0), 0);
}

//==============================================================================
// Microphones: transparent around them, on the pad's side of the picture, smaller when farther.

TEST (ArtworkPictures, MicrophonesStandOnTheirSideAndShrinkWithDistance)
{
    // 9 types × angled or straight × two sides gives 36 pictures.
    for (int type = 1; type <= 9; ++type)
        for (bool angled : { false, true })
            for (bool sideA : { true, false })
            {
                const auto index = L::microphonePicture (type, angled, sideA);
                SCOPED_TRACE ("picture " + std::to_string (index));
                const auto layout = Artwork::layout (index);
                const auto blob = Artwork::picture (index);
                // The picture is read frame by frame, not stacked, so each frame's own area and
                // position can be checked.
                Torvel::PieceFilmstrip strip (blob.data, blob.size);
                ASSERT_EQ (strip.getFrameWidth(), layout.width);
                // Frame height times frame count must give back the table's height.
                ASSERT_EQ (strip.getFrameHeight() * strip.getNumFrames(), layout.height);
                int opaque[2] = { 0, 0 };
                // Frame 0 is compared with frame 32 for opaque pixel count.
                for (int f : { 0, 32 })
                {
                    // Each frame keeps only the part around the microphone: far less than the
                    // frame, and away from the far side of the picture.
                    const auto& frame = strip.frame (f);
                    ASSERT_TRUE (frame.image.isValid());
                    // The frame image's bounds are shifted by the frame's position into picture
                    // coordinates.
                    const auto area = frame.image.getBounds() + frame.position;
                    // The stored area must stay under half of a full frame.
                    EXPECT_LT (area.getWidth() * area.getHeight(), layout.width * layout.frameHeight() / 2);
                    // Side A pictures must leave column 0 clear, and the other side must stop
                    // short of the right edge.
                    EXPECT_TRUE (sideA ? area.getX() > 0 : area.getRight() < layout.width) << area.toString();
                    double sumX = 0.0;
                    auto& count = opaque[f == 0 ? 0 : 1];
                    for (int y = 0; y < frame.image.getHeight(); ++y)
                        for (int x = 0; x < frame.image.getWidth(); ++x)
                            if (frame.image.getPixelAt (x, y).getAlpha() == 255)
                            {
                                ++count;
                                sumX += x + frame.position.x;
                            }
                    ASSERT_GT (count, 0);
                    // This is the mean x of the opaque pixels, in picture coordinates.
                    const auto centreX = sumX / count;
                    EXPECT_TRUE (sideA ? centreX > layout.width * 0.5 : centreX < layout.width * 0.5)
                        << centreX;
                }
                // Frame 32 must have at least 15% fewer opaque pixels than frame 0.
                EXPECT_LT (opaque[1], opaque[0] * 0.85);
            }
}
