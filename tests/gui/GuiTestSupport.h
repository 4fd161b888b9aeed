// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// Painting components into images and reading the pixels back.
namespace guitest
{
/** A transparent ARGB image of the given size. */
juce::Image blankImage (int width, int height);

/** The component and its children painted into a transparent image of its size times scale. */
juce::Image paintComponent (juce::Component& component, float scale = 1.0f);

/** An image with whatever the drawing function paints on a transparent background. */
juce::Image paintWith (int width, int height, const std::function<void (juce::Graphics&)>& draw);

/** Number of pixels whose alpha is above the threshold. */
int countOpaque (const juce::Image& image, juce::uint8 minimumAlpha = 0);

/** The smallest rectangle holding every pixel with alpha above the threshold (empty if none). */
juce::Rectangle<int> paintedBounds (const juce::Image& image, juce::uint8 minimumAlpha = 0);

/** True when both images have the same size and the same pixels. */
bool samePixels (const juce::Image& a, const juce::Image& b);

/** The colour matches: same alpha, each channel within the tolerance (pixels of a translucent
    colour read back from a premultiplied image round their channels a little). */
::testing::AssertionResult closeColour (juce::Colour actual, juce::uint32 expectedArgb, int tolerance = 2);

/** The largest alpha in the image. */
juce::uint8 maximumAlpha (const juce::Image& image);

/** A top-level window with a frame from the window manager, holding one component, shown and
    settled. Tests that use it need a desktop (they skip without one, or fail when
    CELLARO_REQUIRE_DESKTOP=1 says one must be there). */
class DesktopWindow
{
public:
    explicit DesktopWindow (juce::Component& content, juce::Point<int> position = { 60, 60 });
    ~DesktopWindow();

    /** True once the window is on the screen, framed, at its content's size. */
    bool isSettled() const;
    juce::DocumentWindow& window() { return *frame; }

private:
    std::unique_ptr<juce::DocumentWindow> frame;
    bool settled = false;
};

/** True when tests may use the desktop; otherwise it records a skip or failure. */
bool desktopAvailable();

/** The first showing descendant of root of the type, depth first; nullptr when there is none. */
template <typename Type>
Type* findShowingChild (juce::Component& root)
{
    for (auto* child : root.getChildren())
    {
        if (auto* found = dynamic_cast<Type*> (child); found != nullptr && found->isShowing())
            return found;
        if (auto* deeper = findShowingChild<Type> (*child))
            return deeper;
    }
    return nullptr;
}

/** The file chooser window JUCE draws itself, while one is showing on the desktop. */
juce::FileChooserDialogBox* openChooserDialog();

/** Chooses a file in an open chooser as a user does with real input: a click into the name
    box, the full path typed, Return (the chooser goes to the file's folder and keeps its name),
    Return again (the chooser accepts it). Each step waits for the chooser to have handled the
    last; false, with a failure recorded, when one does not happen. */
bool chooseFileByTyping (juce::FileChooserDialogBox& dialog, const juce::File& file);
} // namespace guitest

/** Skips (or fails) the calling test when no desktop is there. */
#define REQUIRE_DESKTOP()                                                                                    \
    do                                                                                                       \
    {                                                                                                        \
        if (!guitest::desktopAvailable())                                                                    \
            GTEST_SKIP() << "no X display: run the GUI tests through scripts/with-desktop";                  \
    } while (false)
