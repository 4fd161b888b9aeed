// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/Typefaces.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
namespace k = shared::editor;

TEST (Typefaces, EmbeddedOpenSansFaces)
{
    struct Case
    {
        const juce::Typeface::Ptr& face;
        const char* style;
    };
    const Case cases[] = { { k::regularTypeface(), "Regular" },
                           { k::semiBoldTypeface(), "Semibold" },
                           { k::boldTypeface(), "Bold" },
                           { k::mediumTypeface(), "Semibold" } };
    for (const auto& c : cases)
    {
        ASSERT_NE (c.face, nullptr);
        EXPECT_EQ (c.face->getName(), "Open Sans");
        EXPECT_EQ (c.face->getStyle(), c.style);
        // The glyphs come from the embedded file: a text has a real outline and width.
        juce::Font font (c.face);
        font.setHeight (14.0f);
        EXPECT_GT (font.getStringWidthFloat ("GAIN"), 20.0f);
        juce::Path outline;
        c.face->getOutlineForGlyph ((int) 'A', outline);
        EXPECT_FALSE (outline.isEmpty());
    }
    EXPECT_GT (k::embeddedFontBytes(), 600000u);
}

TEST (Typefaces, MadeOncePerProcess)
{
    EXPECT_EQ (k::boldTypeface().get(), k::boldTypeface().get());
    EXPECT_EQ (k::mediumTypeface().get(), k::semiBoldTypeface().get());
    EXPECT_NE (k::regularTypeface().get(), k::boldTypeface().get());
}

// Whichever thread asks first makes the face; every other caller waits for it and gets the same.
TEST (Typefaces, FirstUseFromSeveralThreadsMakesOneFace)
{
    std::vector<juce::Typeface*> seen (6, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back ([&seen, i] { seen[i] = k::regularTypeface().get(); });
    for (auto& t : threads)
        t.join();
    for (auto* face : seen)
        EXPECT_EQ (face, k::regularTypeface().get());
}
} // namespace
