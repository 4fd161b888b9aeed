// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/gui/GuiTestSupport.h"

#include "tools/desktop/MessagePump.h"
#include "tools/desktop/ScreenCapture.h"
#include "tools/desktop/WindowSettle.h"
#include "tools/desktop/XErrorLog.h"
#include "tools/desktop/XInput.h"

#include <cstdlib>

namespace guitest
{
// Each side is clamped to at least 1, so a zero or negative size still gives a 1 by 1 image. The
// last argument clears the image to transparent.
juce::Image blankImage (int width, int height)
{
    return juce::Image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
}

// The image is the component's size times scale, rounded: a 460 by 350 component at 2.0 gives 920
// by 700. The transform scales every drawing call by the same factor, so the component paints in
// its own coordinates and fills the image. The true argument ignores the component's own alpha
// level.
juce::Image paintComponent (juce::Component& component, float scale)
{
    auto image = blankImage (juce::roundToInt ((float) component.getWidth() * scale),
                             juce::roundToInt ((float) component.getHeight() * scale));
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, true);
    return image;
}

juce::Image paintWith (int width, int height, const std::function<void (juce::Graphics&)>& draw)
{
    auto image = blankImage (width, height);
    juce::Graphics g (image);
    draw (g);
    return image;
}

// Only alpha strictly above minimumAlpha counts. With the default 0, any pixel touched at all
// counts; with 254, only fully opaque ones do.
int countOpaque (const juce::Image& image, juce::uint8 minimumAlpha)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > minimumAlpha)
                ++count;
    return count;
}

// The bounds start empty. The first qualifying pixel sets a 1 by 1 rectangle and later ones are
// joined by union. Pixels at (7,2) and (3,4) give x 3, y 2, width 5, height 3.
juce::Rectangle<int> paintedBounds (const juce::Image& image, juce::uint8 minimumAlpha)
{
    juce::Rectangle<int> bounds;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > minimumAlpha)
                bounds =
                    bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : bounds.getUnion ({ x, y, 1, 1 });
    return bounds;
}

// Images of different sizes fail at once. Otherwise the first differing pixel ends the scan, and
// whole colours are compared, alpha included.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

::testing::AssertionResult closeColour (juce::Colour actual, juce::uint32 expectedArgb, int tolerance)
{
    // Alpha must match exactly, while each colour channel may be off by up to tolerance. With
    // tolerance 2, 0xffed562b matches 0xffeb582d but not 0xfeed562b.
    const juce::Colour expected (expectedArgb);
    const auto near = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };
    if (actual.getAlpha() == expected.getAlpha() && near (actual.getRed(), expected.getRed())
        && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "0x" << actual.toString() << " is not close to 0x" << expected.toString();
}

// A result of 0 means nothing was painted, which tells a blank image from a faint one.
juce::uint8 maximumAlpha (const juce::Image& image)
{
    juce::uint8 alpha = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            alpha = juce::jmax (alpha, image.getPixelAt (x, y).getAlpha());
    return alpha;
}

// With a display, the X error logger is installed on each call and true is returned. Without one,
// false is returned. If the variable is exactly "1", a failure is recorded as well, so a run that
// demands a desktop cannot pass by skipping every test.
bool desktopAvailable()
{
    if (desktop::hasDisplay())
    {
        // As a host does: an X error is logged and the test goes on to report what it found.
        desktop::XErrorLog::install();
        return true;
    }
    const char* required = std::getenv ("CELLARO_REQUIRE_DESKTOP");
    if (required != nullptr && juce::String (required) == "1")
        ADD_FAILURE() << "CELLARO_REQUIRE_DESKTOP=1 but no X display can be opened";
    return false;
}

// The window does not own the content, so the caller must keep it alive longer than this window.
// The true argument sizes the window to the content.
DesktopWindow::DesktopWindow (juce::Component& content, juce::Point<int> position)
    : frame (std::make_unique<juce::DocumentWindow> ("test", juce::Colours::black, 0, true))
{
    frame->setUsingNativeTitleBar (true);
    frame->setContentNonOwned (&content, true);
    frame->setTopLeftPosition (position);
    settled = desktop::showAndSettle (*frame, content);
    // The window manager may place a new window by its own rules (top left, on an empty
    // screen) when it maps it before the position request arrives. Tests lay pop-ups out
    // around their window, so the position is asked for again until the window stands there
    // (give or take its frame).
    constexpr int frameAllowance = 32;
    // The position is only checked if the first settling succeeded. Each pass either accepts an
    // offset within frameAllowance on both axes, or asks again and pumps messages for 50 ms. For
    // example, a window mapped at (0,0) when (60,60) was asked is 60 off, over 32, so the request
    // is repeated.
    settled = settled
              && desktop::runUntil (
                  [&]
                  {
                      const auto offset = frame->getScreenPosition() - position;
                      if (std::abs (offset.x) <= frameAllowance && std::abs (offset.y) <= frameAllowance)
                          return true;
                      frame->setTopLeftPosition (position);
                      desktop::runFor (50);
                      return false;
                  });
}

// The content is detached before the frame is destroyed, so the caller's component is no longer
// its child. The final 50 ms of pumping lets pending window events run before the next test.
DesktopWindow::~DesktopWindow()
{
    frame->clearContentComponent();
    frame.reset();
    desktop::runFor (50);
}

// settled is fixed at construction. isShowing adds whether the window is on screen now.
bool DesktopWindow::isSettled() const
{
    return settled && frame->isShowing();
}

// Only top-level desktop components are searched, and a hidden chooser is passed over.
juce::FileChooserDialogBox* openChooserDialog()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (desktop.getComponent (i)))
            if (box->isShowing())
                return box;
    return nullptr;
}

bool chooseFileByTyping (juce::FileChooserDialogBox& dialog, const juce::File& file)
{
    namespace xinput = desktop::xinput;
    // SafePointers become null if the dialog or name box is deleted while messages are pumped.
    // Every wait treats a vanished component as done, so a chooser that closes early ends the
    // waits without touching freed memory.
    juce::Component::SafePointer<juce::FileChooserDialogBox> box (&dialog);
    juce::Component::SafePointer<juce::TextEditor> nameBox (findShowingChild<juce::TextEditor> (dialog));
    const auto step = [] (bool done, const char* what)
    {
        if (!done)
            ADD_FAILURE() << "choosing a file: " << what;
        return done;
    };
    const auto nameIs = [&] (const juce::String& text)
    { return desktop::runUntil ([&] { return nameBox == nullptr || nameBox->getText() == text; }); };

    // The pointer reaches the box before the press, and the click is repeated: on a loaded
    // machine a click can land while the window manager is still mapping the new window.
    const auto focusNameBox = [&]
    {
        // There are up to three attempts, each being: move the pointer, pump 100 ms, click, then
        // wait up to 5000 ms for focus. Missing focus leads to another attempt, while a failed
        // move or click gives up at once.
        for (int attempt = 0; attempt < 3 && nameBox != nullptr; ++attempt)
        {
            if (!xinput::moveTo (xinput::screenCentre (*nameBox)))
                return false;
            desktop::runFor (100);
            if (nameBox == nullptr || !xinput::click (xinput::screenCentre (*nameBox)))
                return false;
            if (desktop::runUntil ([&] { return nameBox == nullptr || nameBox->hasKeyboardFocus (false); },
                                   5000))
                return nameBox != nullptr;
        }
        return false;
    };
    if (!step (nameBox != nullptr, "the chooser has no name box")
        || !step (focusNameBox(), "the name box did not take the keyboard focus"))
        return false;
    // Selecting everything first makes the typed path replace any name already in the box.
    nameBox->selectAll();
    const auto path = file.getFullPathName();
    // The && chain stops at the first failing step, and that step records its own message. After
    // the first Return, the box should hold only the file name, showing the chooser moved to the
    // folder. The second Return accepts the file, and the last wait ends once the box is deleted
    // or hidden.
    return step (xinput::typeText (path), "xdotool could not type the path")
           && step (nameIs (path), "the name box did not receive the typed path")
           && step (xinput::pressKeys ("Return"), "xdotool could not press Return")
           && step (nameIs (file.getFileName()), "the chooser did not go to the file's folder")
           && step (xinput::pressKeys ("Return"), "xdotool could not press Return")
           && step (desktop::runUntil ([&] { return box == nullptr || !box->isShowing(); }),
                    "the chooser did not close");
}
} // namespace guitest
