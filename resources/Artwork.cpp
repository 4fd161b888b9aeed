// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/Artwork.h"

// The pictures' blobs, named by picture number (see tools/generators/artwork).
// clang-format off
#define CELLARO_ARTWORK_PICTURES(X)                                                                 \
    X (00) X (01) X (02) X (03) X (04) X (05) X (06) X (07) X (08) X (09) X (10) X (11) X (12)      \
    X (13) X (14) X (15) X (16) X (17) X (18) X (19) X (20) X (21) X (22) X (23) X (24) X (25)      \
    X (26) X (27) X (28) X (29) X (30) X (31) X (32) X (33) X (34) X (35) X (36) X (37) X (38)      \
    X (39) X (40) X (41) X (42) X (43) X (44) X (45) X (46) X (47) X (48) X (49) X (50) X (51)      \
    X (52) X (53) X (54) X (55) X (56) X (57) X (58) X (59) X (60)
// clang-format on

#define CELLARO_DECLARE_PICTURE(n) CELLARO_EMBEDDED_BLOB (cellaro_artwork_##n)
// Each number in the list expands to one embedded-blob declaration named cellaro_artwork_ followed
// by that number; the logo's is declared after them.
CELLARO_ARTWORK_PICTURES (CELLARO_DECLARE_PICTURE)
CELLARO_EMBEDDED_BLOB (cellaro_artwork_logo)

namespace
{
#define CELLARO_PICTURE_GETTER(n) &cellaro_artwork_##n##_blob,
// The getters stand in list order, so picture index i calls the getter of the i-th number; the
// static_assert stops the build when the list length and pictureCount differ.
constexpr EmbeddedBlob (*pictureBlobs[])() noexcept = { CELLARO_ARTWORK_PICTURES (CELLARO_PICTURE_GETTER) };
static_assert (sizeof (pictureBlobs) / sizeof (pictureBlobs[0]) == Artwork::pictureCount);
} // namespace

EmbeddedBlob Artwork::picture (int index) noexcept
{
    // An index outside 0 to pictureCount - 1 gives an empty blob instead of reading past the
    // table.
    if (index < 0 || index >= pictureCount)
        return { nullptr, 0 };
    return pictureBlobs[index]();
}

EmbeddedBlob Artwork::logoStrip() noexcept
{
    return cellaro_artwork_logo_blob();
}

ArtworkLayout::Picture Artwork::layout (int index) noexcept
{
    // Out of range gives a zero layout, matching the empty blob picture returns for the same
    // index.
    if (index < 0 || index >= pictureCount)
        return { 0, 0, 0 };
    return ArtworkLayout::pictures[(size_t) index];
}

std::size_t Artwork::totalBytes() noexcept
{
    // Sums the logo and every picture; the loop stays in range, so each term is a blob's real
    // size.
    auto total = logoStrip().size;
    for (int i = 0; i < pictureCount; ++i)
        total += picture (i).size;
    return total;
}
