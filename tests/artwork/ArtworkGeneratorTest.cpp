// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArtworkCatalogue.h"
#include "gui/controls/PieceFilmstrip.h"
#include "resources/Artwork.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstring>

namespace L = ArtworkLayout;

//==============================================================================
// One table drives drawing and checking: the catalogue holds every picture of the table, in
// order, with the table's layout, and a picture of any other layout is refused.

TEST (ArtworkGenerator, CatalogueFollowsThePictureTable)
{
    // The catalogue must hold one entry per table picture plus exactly one more.
    const auto entries = artworkCatalogue();
    ASSERT_EQ (entries.size(), (size_t) L::pictureCount + 1);
    // Entry i must carry picture i's file name and the table's width, height and frame count, so
    // the order of the catalogue is the order of the table.
    for (int index = 0; index < L::pictureCount; ++index)
    {
        const auto& entry = entries[(size_t) index];
        EXPECT_EQ (entry.fileName, pictureFileName (index));
        EXPECT_EQ (entry.layout.width, L::pictures[(size_t) index].width);
        EXPECT_EQ (entry.layout.height, L::pictures[(size_t) index].height);
        EXPECT_EQ (entry.layout.frames, L::pictures[(size_t) index].frames);
        // Every table entry needs a painter.
        EXPECT_TRUE (entry.paint != nullptr);
    }
    // The extra last entry is the logo strip. Its 8880-pixel height is 37 of the 240-pixel frames
    // that the logo strip layout gives.
    EXPECT_EQ (entries.back().fileName, logoStripFileName);
    EXPECT_EQ (entries.back().layout.height, 8880);
}

TEST (ArtworkGenerator, RefusesPicturesThatDifferFromTheTable)
{
    // The reference knob layout: 7070 / 101 gives 70-pixel frames.
    const L::Picture knob{ 66, 7070, 101 };
    const struct
    {
        int width, height, frames;
        bool accepted;
    } cases[] = {
        { 66, 7070, 101, true },  { 68, 7070, 101, false }, { 66, 7000, 101, false },
        { 66, 7070, 100, false }, { 66, 70, 1, false },
    };
    // Each refused case changes one thing against the knob. The case 66 × 70 in 1 frame keeps the
    // 70-pixel frame yet is refused, so matchesLayout compares the whole layout, not only the
    // frame size.
    for (const auto& c : cases)
        EXPECT_EQ (matchesLayout (DrawnPicture (c.width, c.height, c.frames), knob), c.accepted)
            << c.width << " x " << c.height << " in " << c.frames;
    // A table whose height is not a whole number of frames accepts nothing.
    EXPECT_FALSE (matchesLayout (DrawnPicture (66, 7071, 101), { 66, 7071, 101 }));
}

//==============================================================================
// Deterministic: a second run of the generator writes the bytes the build embedded.

TEST (ArtworkGenerator, SecondRunWritesTheSameBytes)
{
    // createTempFile yields an unused path. createDirectory turns it into the folder the generator
    // writes into.
    const auto folder = juce::File::createTempFile ("artwork");
    ASSERT_TRUE (folder.createDirectory());
    juce::ChildProcess generator;
    // The child gets the generator executable, the output folder and the font folder, all three
    // given to the test as build-time macros.
    ASSERT_TRUE (generator.start (
        juce::StringArray{ CELLARO_ARTWORK_GENERATOR, folder.getFullPathName(), CELLARO_OPEN_SANS_DIR }));
    // readAllProcessOutput waits for the child to finish, so the exit code read next is final. The
    // output is attached to the failure message.
    const auto output = generator.readAllProcessOutput();
    EXPECT_EQ (generator.getExitCode(), 0u) << output;

    // Index -1 stands for the logo strip, and 0 upward for the table pictures.
    for (int index = -1; index < L::pictureCount; ++index)
    {
        const auto name = index < 0 ? std::string (logoStripFileName) : pictureFileName (index);
        const auto blob = index < 0 ? Artwork::logoStrip() : Artwork::picture (index);
        juce::MemoryBlock written;
        ASSERT_TRUE (folder.getChildFile (name).loadFileAsData (written)) << name;
        // Sizes are asserted equal first, so memcmp never reads past either buffer.
        ASSERT_EQ (written.getSize(), blob.size) << name;
        EXPECT_EQ (std::memcmp (written.getData(), blob.data, blob.size), 0) << name;
    }
    folder.deleteRecursively();
}

//==============================================================================
// A microphone stored frame by frame, each frame only around the microphone, gives back the
// pixels of the same picture stored whole: the pads look as they did.

TEST (ArtworkGenerator, MicrophoneFramesStoredApartGiveTheWholeStripsPixels)
{
    // The JUCE GUI runtime is needed for the image decoding and font use below.
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    ASSERT_TRUE (PaintKit::loadFonts (juce::File (CELLARO_OPEN_SANS_DIR)));
    const auto entries = artworkCatalogue();
    // The two microphone pictures differ in type, angled and side.
    for (int index : { L::microphonePicture (1, false, true), L::microphonePicture (6, true, false) })
    {
        SCOPED_TRACE ("picture " + std::to_string (index));
        const auto& entry = entries[(size_t) index];
        // Only pictures that are stored in pieces are meaningful for this comparison.
        ASSERT_EQ (entry.format, PngEncoder::Format::indexedFilteredPieces);
        const auto drawn = entry.paint (entry.layout);
        // The same drawn picture is encoded both whole and in pieces, so any difference comes from
        // the storage alone.
        const auto whole = PngEncoder::encode (drawn, PngEncoder::Format::indexedFiltered);
        const auto pieces = PngEncoder::encode (drawn, entry.format);
        EXPECT_EQ (pieces.meanError, whole.meanError);

        const auto wholeImage = juce::ImageFileFormat::loadFrom (whole.bytes.data(), whole.bytes.size())
                                    .convertedToFormat (juce::Image::ARGB);
        // The pieces are decoded frame by frame and stacked into one strip with the whole
        // picture's bounds.
        const auto stacked = Torvel::PieceFilmstrip (pieces.bytes.data(), pieces.bytes.size()).toStrip();
        ASSERT_EQ (stacked.getBounds(), wholeImage.getBounds());
        const juce::Image::BitmapData a (wholeImage, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData b (stacked, juce::Image::BitmapData::readOnly);
        // Rows are compared over width × 4 bytes, the size of an ARGB pixel. The whole image is
        // converted to ARGB first for this.
        for (int y = 0; y < stacked.getHeight(); ++y)
            ASSERT_EQ (
                std::memcmp (a.getLinePointer (y), b.getLinePointer (y), (size_t) stacked.getWidth() * 4), 0)
                << "row " << y;
    }
    // Unloads the fonts that were loaded at the start.
    PaintKit::unloadFonts();
}
