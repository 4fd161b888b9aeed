// SPDX-License-Identifier: GPL-3.0-or-later
// Writes contact sheets of the embedded editor pictures, for looking at them:
//   artwork-sheet <output folder> [--from <folder of picture_NN.png files>]
// One PNG per group: the background (and the background with every control and two microphones
// in place), each knob's frames, the switches' positions, the EQ faders, each microphone's
// pictures frame by frame, and the logo strip's frames. With --from it reads the generator's
// files from a folder instead of the embedded copies.

#include "dsp/common/OutputFile.h"
#include "gui/controls/PieceFilmstrip.h"
#include "resources/Artwork.h"

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <functional>

namespace L = ArtworkLayout;

namespace
{
// Every sheet is filled with this colour before anything is drawn on it, and all caption text uses
// the colour below.
const juce::Colour sheetColour{ 0xff262626 };
const juce::Colour captionColour{ 0xffd8d8d8 };

// Set up by main once JUCE runs (no JUCE objects are built while the program loads).
struct Settings
{
    // A default-constructed juce::File stands for "no folder"; decode compares against it to
    // choose between files on disk and the embedded copies.
    juce::File sourceFolder; // empty: the embedded pictures
    juce::Font captionFont;
};
// Stays null until main points it at its local Settings. decode and caption dereference it without
// a check, so neither may run before that assignment.
const Settings* settings = nullptr;

// A negative index selects the logo strip; any other index selects a numbered picture. From a
// folder, microphone pictures are read as "picture_NN.strip" and all others as "picture_NN.png".
// For example, a non-microphone index 7 gives "picture_07.png".
juce::Image decode (int index)
{
    if (settings->sourceFolder != juce::File())
    {
        const auto name =
            index < 0
                ? juce::String ("logo_strip.png")
                : juce::String::formatted ("picture_%02d.%s", index,
                                           ArtworkLayout::isMicrophonePicture (index) ? "strip" : "png");
        juce::MemoryBlock bytes;
        settings->sourceFolder.getChildFile (name).loadFileAsData (bytes);
        return Torvel::PieceFilmstrip::decodeWhole (bytes.getData(), bytes.getSize());
    }
    const auto blob = index < 0 ? Artwork::logoStrip() : Artwork::picture (index);
    return Torvel::PieceFilmstrip::decodeWhole (blob.data, blob.size);
}

// Frames are stacked vertically, and the frame height is found by integer division. A strip 3300
// high with 33 frames gives 100-pixel frames, so frame 5 covers rows 500 to 599. Any leftover rows
// at the bottom are never shown.
juce::Image frameOf (const juce::Image& strip, int frames, int k)
{
    const auto h = strip.getHeight() / frames;
    return strip.getClippedImage ({ 0, k * h, strip.getWidth(), h });
}

// The image is encoded to PNG in memory first. The && skips the write if encoding fails, and
// OutputFile::write reports success with an empty string. Either way, one line naming the file is
// printed.
bool save (const juce::Image& sheet, const juce::File& file)
{
    juce::MemoryOutputStream encoded;
    const auto ok =
        juce::PNGImageFormat().writeImageToStream (sheet, encoded)
        && OutputFile::write (file.getFullPathName().toRawUTF8(), encoded.getData(), encoded.getDataSize())
               .empty();
    std::printf ("%s %s\n", ok ? "wrote" : "FAILED", file.getFullPathName().toRawUTF8());
    return ok;
}

// The font comes from settings and is resized to the requested height. The final argument makes
// text that does not fit end in an ellipsis.
void caption (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, float height = 15.0f)
{
    g.setColour (captionColour);
    g.setFont (settings->captionFont.withHeight (height));
    g.drawText (text, area, juce::Justification::centredLeft, true);
}

// Draws a strip's frames in a grid over a backdrop (the background behind the control).
juce::Image gridSheet (const juce::String& title, const juce::Image& strip, int frames, int columns,
                       float zoom, const juce::Image& backdrop)
{
    // Each cell is the zoomed frame plus 8 pixels of side margin and 22 pixels for the frame
    // number below it. For example, a 60 x 60 frame at zoom 1.5 gives cells 98 wide and 112 high.
    const auto fw = strip.getWidth(), fh = strip.getHeight() / frames;
    const auto cellW = (int) std::ceil (fw * zoom) + 8, cellH = (int) std::ceil (fh * zoom) + 22;
    // This is ceiling division: 33 frames in 17 columns need 2 rows.
    const auto rows = (frames + columns - 1) / columns;
    auto sheet = juce::Image (juce::Image::RGB, columns * cellW + 16, rows * cellH + 48, true);
    juce::Graphics g (sheet);
    g.fillAll (sheetColour);
    caption (g, title, { 10, 8, sheet.getWidth() - 20, 26 }, 18.0f);
    for (int k = 0; k < frames; ++k)
    {
        // Frame k goes to column k % columns and row k / columns. With 17 columns, frame 20 lands
        // in column 3 of row 1. The title band takes the first 40 pixels.
        const auto x = 8 + (k % columns) * cellW, y = 40 + (k / columns) * cellH;
        const juce::Rectangle<float> dest ((float) x + 4, (float) y, fw * zoom, fh * zoom);
        // Low resampling quality keeps the enlarged frames' individual pixels visible instead of
        // smoothing them.
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.setOpacity (1.0f); // images take the current colour's opacity
        // The backdrop goes into the same rectangle first, so the frame's transparent parts show
        // the panel behind the control. Without a backdrop they show the sheet colour.
        if (backdrop.isValid())
            g.drawImage (backdrop, dest);
        g.drawImage (frameOf (strip, frames, k), dest);
        // The caption sits just under the zoomed frame and gives the frame number.
        caption (g, juce::String (k), { x + 4, y + (int) (fh * zoom), cellW - 8, 18 }, 12.0f);
    }
    return sheet;
}

// The first control in the layout that uses this picture decides the area cut from the background.
// If no control uses it, a null image comes back, and callers skip it through isValid.
juce::Image backdropFor (const juce::Image& background, int picture)
{
    for (const auto& control : L::controls)
        if (control.picture == picture)
            return background.getClippedImage (
                { control.bounds.x, control.bounds.y, control.bounds.width, control.bounds.height });
    return {};
}

// Any index not listed gives an empty name, so its caption shows only the number.
const char* pictureName (int index)
{
    switch (index)
    {
        case L::biasKnob:
            return "bias knob";
        case L::sagKnob:
            return "sag knob";
        case L::gainKnob:
            return "gain knob";
        case L::highKnob:
            return "high knob";
        case L::lowKnob:
            return "low knob";
        case L::masterKnob:
            return "master knob";
        case L::midKnob:
            return "mid knob";
        case L::presenceKnob:
            return "presence knob";
        case 1:
            return "channel switch, amp type A";
        case 2:
            return "channel switch, amp type B";
        case 3:
            return "channel switch, amp type C";
        case L::channelSwitchOff:
            return "channel switch, amp off";
        case L::typeSwitchOn:
            return "type switch, amp on";
        case L::typeSwitchOff:
            return "type switch, amp off";
        case L::modeSwitchOn:
            return "mode switch, amp on";
        case L::modeSwitchOff:
            return "mode switch, amp off";
        case L::eqSwitchOn:
            return "EQ switch, amp on";
        case L::eqSwitchOff:
            return "EQ switch, amp off";
        case L::powerSwitch:
            return "power switch";
        default:
            return "";
    }
}

// The union of the non-transparent pixels of all frames, in frame coordinates.
juce::Rectangle<int> contentBounds (const juce::Image& strip, int frames)
{
    // The bounds start inverted so that the first opaque pixel found sets them. Rows are folded
    // with y % fh, which lays every frame over one frame's coordinates. A pixel counts as content
    // only when its alpha is above 8.
    const auto fh = strip.getHeight() / frames;
    int x0 = strip.getWidth(), y0 = fh, x1 = 0, y1 = 0;
    juce::Image::BitmapData data (strip, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < strip.getHeight(); ++y)
        for (int x = 0; x < strip.getWidth(); ++x)
            if (data.getLinePointer (y)[x * data.pixelStride + juce::PixelARGB::indexA] > 8)
            {
                x0 = std::min (x0, x);
                x1 = std::max (x1, x + 1);
                y0 = std::min (y0, y % fh);
                y1 = std::max (y1, y % fh + 1);
            }
    // If no pixel passed the alpha test, x1 is still 0, and an empty rectangle is returned.
    return x1 > x0 ? juce::Rectangle<int> (x0, y0, x1 - x0, y1 - y0) : juce::Rectangle<int>();
}

// Where a pad draws its picture (pad coordinates) for its stored positions x and y: proportions
// of the drag area in screen directions.
juce::Point<int> padPicturePosition (const L::MicrophonePad& pad, bool angled, bool sideA, float x, float y)
{
    // a selects the straight (0) or angled (1) entry of each per-pad array.
    const auto a = angled ? 1 : 0;
    const auto dragX = sideA ? pad.dragXSideA[a] : pad.dragXSideB[a];
    // The handle's left edge is the side's drag start plus the rounded-up share of the drag width.
    // For example, with a drag width of 100 and x = 0.5, the handle sits 50 pixels in.
    const auto handleX = dragX + (int) std::ceil ((float) pad.dragWidth * x);
    const auto handleY = pad.dragY[a] + (int) std::ceil ((float) pad.dragHeight[a] * y);
    // On side A, the picture's right edge is lined up with the handle's right edge, using the
    // width of pictures[25]. On side B, the picture starts at the handle.
    const auto pictureX = sideA ? handleX + pad.handleWidth[a] - L::pictures[25].width : handleX;
    return { pictureX, handleY + pad.offset[a] };
}
} // namespace

int main (int argc, char** argv)
{
    // Without an output folder, the tool exits with 2 before JUCE is started.
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s <output folder> [--from <folder>]\n", argv[0]);
        return 2;
    }
    // This must outlive every Image, Graphics and Font below, which is why it is declared before
    // any of them.
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    // Paths are resolved against the working directory; an absolute path is also accepted.
    const auto out = cwd.getChildFile (argv[1]);
    Settings chosen;
    // --from is recognised only as the second argument, with its folder after it. Otherwise the
    // embedded pictures are used.
    if (argc >= 4 && juce::String (argv[2]) == "--from")
        chosen.sourceFolder = cwd.getChildFile (argv[3]);
    out.createDirectory();

    juce::MemoryBlock fontData;
    // CELLARO_OPEN_SANS_DIR comes from the build. If the font file is missing or empty, captions
    // fall back to a default 15-point font.
    juce::File (CELLARO_OPEN_SANS_DIR "/OpenSans-Semibold.ttf").loadFileAsData (fontData);
    chosen.captionFont =
        fontData.getSize() > 0
            ? juce::Font (juce::Typeface::createSystemTypefaceFor (fontData.getData(), fontData.getSize()))
            : juce::Font (15.0f);
    // chosen lives until main returns, so every later decode and caption call can read it.
    settings = &chosen;

    bool ok = true;
    // The background is decoded once and reused as backdrops and grille sources. If it fails to
    // decode, the tool stops with exit code 1, since nothing else can be drawn properly.
    const auto background = decode (L::background);
    if (!background.isValid())
    {
        std::fprintf (stderr, "the background does not decode\n");
        return 1;
    }

    // Background at the editor's smallest size and in full.
    {
        // This draws the whole background scaled into 650 x 650 with high-quality resampling. The
        // next save writes it at its own size.
        auto sheet = juce::Image (juce::Image::RGB, 650, 650, true);
        juce::Graphics g (sheet);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (background, sheet.getBounds().toFloat());
        ok &= save (sheet, out.getChildFile ("background-650.png"));
        ok &= save (background, out.getChildFile ("background-1300.png"));
    }

    // The background with every control (amp on, values in the middle) and a microphone on each
    // pad, as the editor places them; the bars' areas shaded.
    {
        // Drawing happens on an RGB copy, so background stays untouched for the backdrops and
        // grilles taken from it later.
        auto sheet = background.createCopy().convertedToFormat (juce::Image::RGB);
        juce::Graphics g (sheet);
        g.setOpacity (1.0f);
        for (const auto& control : L::controls)
        {
            const auto strip = decode (control.picture);
            const auto layout = L::pictures[(size_t) control.picture];
            // Pictures with 101 frames show frame 60. Pictures with 33 frames show a frame that
            // depends on the control's x, so that neighbouring knobs differ; x = 380 gives frame
            // 10. Any other picture shows its last frame.
            const auto k = layout.frames == 101  ? 60
                           : layout.frames == 33 ? (control.bounds.x / 38) % 33
                                                 : layout.frames - 1;
            const auto frame = frameOf (strip, layout.frames, k);
            const auto& b = control.bounds;
            // Three-frame pictures are drawn at their own size at the control's corner; the others
            // are stretched into the control's bounds.
            if (layout.frames == 3)
                g.drawImageAt (frame, b.x, b.y);
            else
                g.drawImage (frame, juce::Rectangle<int> (b.x, b.y, b.width, b.height).toFloat());
        }
        struct PadShown
        {
            int type;
            bool angled, sideA;
            float x, y;
        };
        for (const auto& shown :
             { PadShown{ 1, false, true, 0.5f, 0.2f }, PadShown{ 6, true, false, 0.4f, 0.7f } })
        {
            const auto index = L::microphonePicture (shown.type, shown.angled, shown.sideA);
            const auto strip = decode (index);
            // Pad arrays count from 0 while microphone types count from 1.
            const auto& pad = L::microphonePads[(size_t) shown.type - 1];
            // The frame follows the y position over frames 0 to 32. y = 0.2 gives ceil(6.4) = 7,
            // and y = 0.7 gives ceil(22.4) = 23.
            const auto frame = frameOf (strip, 33, (int) std::ceil (32.0f * shown.y));
            const auto padBounds = shown.sideA ? L::padSideA : L::padSideB;
            const auto at = padPicturePosition (pad, shown.angled, shown.sideA, shown.x, shown.y);
            // The clip to the pad's bounds is wrapped in save and restore, so the microphone
            // cannot spill over the panel and the fills after it are not clipped.
            g.saveState();
            g.reduceClipRegion (padBounds.x, padBounds.y, padBounds.width, padBounds.height);
            g.drawImageAt (frame, padBounds.x + at.x, padBounds.y + at.y);
            g.restoreState();
        }
        // Top bar, cabinet section and bottom bar, where the editor puts them over this picture.
        g.setColour (juce::Colours::black.withAlpha (0.8f));
        g.fillRect (0, 20, 1300, 60);
        g.fillRect (0, 1260, 1300, 40);
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.drawRect (62, 650, 1176, 180, 2);
        caption (g, "cabinet section", { 72, 656, 300, 20 });
        ok &= save (sheet, out.getChildFile ("background-with-controls.png"));
    }

    // Knobs.
    for (int index : { L::gainKnob, L::lowKnob, L::midKnob, L::highKnob, L::presenceKnob, L::masterKnob,
                       L::biasKnob, L::sagKnob })
    {
        // Knob sheets use 17 columns. The bias and sag knobs are enlarged twice, the others one
        // and a half times.
        const auto& layout = L::pictures[(size_t) index];
        const auto sheet = gridSheet (
            juce::String::formatted ("picture %d: %s, %d frames of %d x %d", index, pictureName (index),
                                     layout.frames, layout.width, layout.frameHeight()),
            decode (index), layout.frames, 17, index == L::biasKnob || index == L::sagKnob ? 2.0f : 1.5f,
            backdropFor (background, index));
        ok &= save (sheet, out.getChildFile (juce::String::formatted ("knob-%02d.png", index)));
    }

    // Switches: every picture's positions, three times enlarged, over the panel behind them.
    {
        const int pictures[] = { L::powerSwitch,
                                 L::typeSwitchOn,
                                 L::typeSwitchOff,
                                 1,
                                 2,
                                 3,
                                 L::channelSwitchOff,
                                 L::modeSwitchOn,
                                 L::modeSwitchOff,
                                 L::eqSwitchOn,
                                 L::eqSwitchOff };
        const float zoom = 3.0f;
        // The height leaves room for 11 rows of up to 300 pixels. The sheet is cut down to the
        // height actually used when it is saved.
        auto sheet = juce::Image (juce::Image::RGB, 1100, 40 + 11 * 300, true);
        juce::Graphics g (sheet);
        g.fillAll (sheetColour);
        caption (g, "switches: each picture's frames, 3x", { 10, 8, 1000, 26 }, 18.0f);
        int y = 40;
        for (auto index : pictures)
        {
            const auto& layout = L::pictures[(size_t) index];
            const auto strip = decode (index);
            // Off pictures take the backdrop of their on picture, and indices 1 to 4 take the
            // backdrop of the channel switch's type A picture, so each is shown over the same
            // panel area.
            auto backdrop = backdropFor (background, index == L::typeSwitchOff   ? L::typeSwitchOn
                                                     : index >= 1 && index <= 4  ? L::channelSwitchTypeA
                                                     : index == L::modeSwitchOff ? L::modeSwitchOn
                                                     : index == L::eqSwitchOff   ? L::eqSwitchOn
                                                                                 : index);
            caption (g, juce::String::formatted ("picture %d: %s", index, pictureName (index)),
                     { 10, y, 600, 20 });
            g.setOpacity (1.0f);
            for (int k = 0; k < layout.frames; ++k)
            {
                // A switch's frames run left to right, each one zoomed width plus 30 pixels after
                // the last.
                const juce::Rectangle<float> dest (20.0f + (float) k * (layout.width * zoom + 30.0f),
                                                   (float) y + 24.0f, layout.width * zoom,
                                                   layout.frameHeight() * zoom);
                // The backdrop is drawn at its own size times the zoom from the frame's corner,
                // not stretched to the frame.
                if (backdrop.isValid())
                    g.drawImage (
                        backdrop,
                        dest.withWidth (backdrop.getWidth() * zoom).withHeight (backdrop.getHeight() * zoom));
                g.drawImage (frameOf (strip, layout.frames, k), dest);
            }
            // Each row moves down by the zoomed frame height plus 36 pixels, which covers the
            // caption and a gap.
            y += (int) (layout.frameHeight() * zoom) + 36;
        }
        ok &= save (sheet.getClippedImage ({ 0, 0, 1100, y }), out.getChildFile ("switches.png"));
    }

    // EQ faders.
    for (int index = L::eqSlider2200; index <= L::eqSlider80; ++index)
    {
        const auto& layout = L::pictures[(size_t) index];
        // Only the last index in the range makes a sheet; the ones before it are skipped.
        if (index != L::eqSlider80)
            continue; // the five fader pictures are drawn alike; one sheet shows them
        ok &= save (gridSheet (juce::String::formatted ("pictures 5 to 9: EQ faders, %d frames of %d x %d",
                                                        layout.frames, layout.width, layout.frameHeight()),
                               decode (index), layout.frames, 17, 2.0f, backdropFor (background, index)),
                    out.getChildFile ("eq-faders.png"));
    }

    // Microphones: per type, the four pictures (side A and B, straight and angled), each with its
    // frames 0 and 32 at full size over the grille (the pad's grab rectangle outlined) and all
    // 33 frames in a grid beside them.
    for (int type = 1; type <= 9; ++type)
    {
        const auto& pad = L::microphonePads[(size_t) type - 1];
        struct Row
        {
            bool sideA, angled;
        };
        const Row rows[] = { { true, false }, { true, true }, { false, false }, { false, true } };
        std::vector<juce::Image> strips;
        std::vector<juce::Rectangle<int>> crops;
        int sheetWidth = 0, sheetHeight = 40;
        const float small = 0.35f;
        const int columns = 11;
        for (const auto& row : rows)
        {
            strips.push_back (decode (L::microphonePicture (type, row.angled, row.sideA)));
            // The crop is the union of the frames' content, grown by 6 pixels and kept inside a
            // 650 x 444 area.
            crops.push_back (
                contentBounds (strips.back(), 33).expanded (6).getIntersection ({ 0, 0, 650, 444 }));
            const auto& c = crops.back();
            // Thumbnails are 0.35 times the crop plus 4 pixels. A row needs two full-size frames,
            // the gaps between them and 11 grid columns across. Its height is the taller of one
            // full-size frame and three grid rows, since 33 frames in 11 columns make 3 rows.
            const auto cellW = (int) (c.getWidth() * small) + 4, cellH = (int) (c.getHeight() * small) + 4;
            sheetWidth = std::max (sheetWidth, 2 * c.getWidth() + 40 + columns * cellW + 20);
            sheetHeight += std::max (c.getHeight(), 3 * cellH) + 40;
        }
        auto sheet = juce::Image (juce::Image::RGB, sheetWidth, sheetHeight, true);
        juce::Graphics g (sheet);
        g.fillAll (sheetColour);
        caption (
            g,
            juce::String::formatted (
                "microphone %d \"%s\": frames 0 and 32 at full size, then frames 0 to 32", type, pad.name),
            { 10, 8, sheetWidth - 20, 26 }, 18.0f);
        int y = 40;
        for (size_t r = 0; r < 4; ++r)
        {
            const auto& crop = crops[r];
            const auto index = L::microphonePicture (type, rows[r].angled, rows[r].sideA);
            caption (g,
                     juce::String::formatted ("picture %d: side %s, %s", index, rows[r].sideA ? "A" : "B",
                                              rows[r].angled ? "angled" : "straight"),
                     { 10, y, 600, 20 });
            // The grille behind the picture, taken where the pad would show it near the speaker.
            const auto padBounds = rows[r].sideA ? L::padSideA : L::padSideB;
            // The grille is cut from the background at the crop's x within the pad and 40 pixels
            // below the pad's top.
            const auto grille = background.getClippedImage (
                { padBounds.x + crop.getX(), padBounds.y + 40, crop.getWidth(), crop.getHeight() });
            // The grille and the cropped frame are scaled into the same rectangle, so the
            // thumbnails shrink both together.
            auto drawFrame = [&] (int k, juce::Rectangle<float> dest)
            {
                g.setOpacity (1.0f); // images take the current colour's opacity
                g.drawImage (grille, dest);
                g.drawImage (frameOf (strips[r], 33, k).getClippedImage (crop), dest);
            };
            drawFrame (0, juce::Rectangle<int> (10, y + 24, crop.getWidth(), crop.getHeight()).toFloat());
            drawFrame (32,
                       juce::Rectangle<int> (20 + crop.getWidth(), y + 24, crop.getWidth(), crop.getHeight())
                           .toFloat());
            const auto a = rows[r].angled ? 1 : 0;
            // The grab rectangle is given in picture coordinates: at the right edge on side A and
            // the left edge on side B. Its y is minus the pad's offset, which reverses the offset
            // padPicturePosition adds. It is then moved onto full-size frame 0 and clipped to that
            // frame.
            const juce::Rectangle<int> handle (rows[r].sideA ? L::pictures[25].width - pad.handleWidth[a] : 0,
                                               -pad.offset[a], pad.handleWidth[a], pad.handleHeight[a]);
            g.setColour (juce::Colours::cyan.withAlpha (0.45f));
            g.drawRect (handle.translated (10 - crop.getX(), y + 24 - crop.getY())
                            .getIntersection ({ 10, y + 24, crop.getWidth(), crop.getHeight() }),
                        1);
            const auto cellW = (int) (crop.getWidth() * small) + 4,
                       cellH = (int) (crop.getHeight() * small) + 4;
            for (int k = 0; k < 33; ++k)
                drawFrame (k,
                           juce::Rectangle<float> ((float) (40 + 2 * crop.getWidth() + (k % columns) * cellW),
                                                   (float) (y + 24 + (k / columns) * cellH),
                                                   crop.getWidth() * small, crop.getHeight() * small));
            // This is the same step used for sheetHeight, so the rows fill the sheet exactly.
            y += std::max (crop.getHeight(), 3 * cellH) + 40;
        }
        ok &= save (sheet, out.getChildFile (juce::String::formatted ("microphone-%d.png", type)));
    }

    // Logo strip.
    {
        const auto& layout = L::logoStrip;
        // decode (-1) selects the logo strip. It is laid out 8 frames per row at its own size,
        // with no backdrop.
        ok &= save (
            gridSheet (juce::String::formatted ("logo strip: %d frames of %d x %d (frame 0 is never shown)",
                                                layout.frames, layout.width, layout.frameHeight()),
                       decode (-1), layout.frames, 8, 1.0f, {}),
            out.getChildFile ("logo.png"));
    }
    // Every sheet is attempted even after a failure; the exit code is 1 if any save failed.
    return ok ? 0 : 1;
}
