// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/FactoryPresetArchive.h"
#include "support/PackedArchive.h"

#include <gtest/gtest.h>

TEST (FactoryPresetArchive, UnpacksWhatWasPackedAndDropsUnsafePaths)
{
    // Seven entries are packed, but only "Init.tvdcp" and "High Gain/Wall.tvdcp" come back out.
    // The other five each use one of these: a ".." step, a leading slash, a "." step, a
    // drive-style colon, or a name that starts with a dot.
    const auto archive = packedArchive ({ { "Init.tvdcp", "i" },
                                          { "High Gain/Wall.tvdcp", "w\nwith lines\r\n" },
                                          { "../escape.tvdcp", "no" },
                                          { "/abs.tvdcp", "no" },
                                          { "a/./b.tvdcp", "no" },
                                          { "C:evil", "no" },
                                          { ".hidden", "no" } });
    ASSERT_EQ (archive.entries.size(), 2u);
    EXPECT_EQ (archive.entries[1].relativePath, "High Gain/Wall.tvdcp");
    // The content keeps its LF and CR LF bytes exactly, because each file is bounded by the length
    // in its FILE line rather than by line ends.
    EXPECT_EQ (archive.entries[1].bytes.toString(), "w\nwith lines\r\n");

    // A truncated or lying archive gives the entries before the damage, never more.
    const juce::String broken = "FILE 1 a.tvdcp\nx\nFILE 999 b.tvdcp\nshort\n";
    // The second header claims 999 bytes, but only "short\n" (6 bytes) remains, so b.tvdcp is
    // dropped and only a.tvdcp with its one byte "x" survives.
    const auto damaged = FactoryPresetArchive::unpack (broken.toRawUTF8(), (size_t) broken.length());
    ASSERT_EQ (damaged.entries.size(), 1u);
    // The 10 is the length of "FILE -5 x\n", and a negative length yields no entries at all.
    EXPECT_TRUE (FactoryPresetArchive::unpack ("FILE -5 x\n", 10).isEmpty());
    EXPECT_TRUE (FactoryPresetArchive::unpack ("", 0).isEmpty());
}
