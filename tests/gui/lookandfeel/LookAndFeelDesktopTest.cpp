// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/lookandfeel/LookAndFeel.h"
#include "tests/gui/GuiTestSupport.h"
#include "tools/desktop/MessagePump.h"
#include "tools/desktop/XInput.h"

#include <gtest/gtest.h>

#include <limits>

// Look-and-feel cases that need the real desktop: the pointer over a button, and the windows
// that a top-level window and a popup menu put on the screen.
namespace
{
// Each test installs the project's look-and-feel as the default. The destructor removes it before
// the member lf is destroyed, so no later test inherits a dangling default.
class LookAndFeelDesktop : public ::testing::Test
{
protected:
    LookAndFeelDesktop() { juce::LookAndFeel::setDefaultLookAndFeel (&lf); }
    ~LookAndFeelDesktop() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    Torvel::LookAndFeel lf;
};

// Picks the most opaque pixel, with brightness breaking ties, so the result comes from glyph cores
// rather than anti-aliased edges. An image with no pixels gives a default juce::Colour.
juce::Colour strongestPixel (const juce::Image& image)
{
    juce::Colour best;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > best.getAlpha()
                || (image.getPixelAt (x, y).getAlpha() == best.getAlpha()
                    && image.getPixelAt (x, y).getBrightness() > best.getBrightness()))
                best = image.getPixelAt (x, y);
    return best;
}

// The hovered text is opaque white whatever the toggle state and enablement; leaving the button
// brings back the toggle state's colour.
TEST_F (LookAndFeelDesktop, HoveredButtonTextIsWhite)
{
    REQUIRE_DESKTOP();
    juce::Component content;
    content.setSize (200, 80);
    juce::TextButton button ("GATE");
    button.setBounds (20, 20, 100, 30);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::red);
    content.addAndMakeVisible (button);
    // The window must be settled on screen before the real pointer can hover the button.
    guitest::DesktopWindow window (content);
    ASSERT_TRUE (window.isSettled());

    // Draws with highlighted and down both false, so any white has to come from the button's own
    // hover state.
    const auto textColour = [&]
    {
        const auto image = guitest::paintWith (
            100, 30, [&] (juce::Graphics& g) { lf.drawButtonText (g, button, false, false); });
        return strongestPixel (image);
    };

    for (bool enabled : { true, false })
        for (bool on : { false, true })
        {
            button.setEnabled (enabled);
            button.setToggleState (on, juce::dontSendNotification);
            // The system pointer is moved, then the loop waits until the button itself reports the
            // mouse over it.
            ASSERT_TRUE (desktop::xinput::moveTo (desktop::xinput::screenCentre (button)));
            ASSERT_TRUE (desktop::runUntil ([&] { return button.isMouseOver (false); }));
            EXPECT_EQ (textColour().getARGB(), 0xffffffffu) << "enabled " << enabled << " on " << on;

            // (170, 70) lies outside the button's 20..120 by 20..50, so this leaves it.
            ASSERT_TRUE (desktop::xinput::moveTo (desktop::xinput::screenPoint (content, { 170, 70 })));
            ASSERT_TRUE (desktop::runUntil ([&] { return !button.isMouseOver (false); }));
            // The toggle state's colour again (anti-aliased glyph edges round its channels a little).
            const auto expected = on ? juce::Colours::red : juce::Colour (0xffa5a4a4);
            const auto colour = textColour();
            EXPECT_NEAR (colour.getRed(), expected.getRed(), 3) << "enabled " << enabled << " on " << on;
            EXPECT_NEAR (colour.getGreen(), expected.getGreen(), 3) << "enabled " << enabled << " on " << on;
            // A disabled button's text comes back at about half alpha.
            EXPECT_NEAR (colour.getAlpha(), enabled ? 255 : 128, 2) << "enabled " << enabled << " on " << on;
        }
}

// No shadow windows: a top-level window and a popup menu each add exactly one window.
TEST_F (LookAndFeelDesktop, NoDropShadowWindows)
{
    REQUIRE_DESKTOP();
    auto& desktopWindows = juce::Desktop::getInstance();
    // Counting from the windows already present keeps the check independent of any others.
    const int before = desktopWindows.getNumComponents();

    juce::Component content;
    content.setSize (200, 120);
    juce::DocumentWindow top ("top", juce::Colours::black, 0, true);
    top.setLookAndFeel (&lf);
    top.setContentNonOwned (&content, true);
    // The shadow is asked for explicitly, so a count of exactly one more shows it adds no window
    // of its own.
    top.setDropShadowEnabled (true);
    top.setVisible (true);
    ASSERT_TRUE (desktop::runUntil ([&] { return top.isShowing(); }));
    desktop::runFor (100);
    EXPECT_EQ (desktopWindows.getNumComponents(), before + 1);

    juce::PopupMenu menu;
    menu.setLookAndFeel (&lf);
    menu.addItem (1, "Lock");
    menu.addSeparator();
    menu.addItem (2, "Unlock", false, true);
    int result = -1;
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&content),
                        [&] (int r) { result = r; });
    ASSERT_TRUE (desktop::runUntil ([&] { return desktopWindows.getNumComponents() > before + 1; }));
    // The extra wait gives any further window time to appear before the count is checked.
    desktop::runFor (200);
    EXPECT_EQ (desktopWindows.getNumComponents(), before + 2);

    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (desktop::runUntil ([&] { return result == 0; }));
    // Detaches the unowned content and the look-and-feel before the window is destroyed.
    top.clearContentComponent();
    top.setLookAndFeel (nullptr);
}

/** The smallest height a component passes through. */
struct SmallestHeight : juce::ComponentListener
{
    // Keeps the minimum height across every move or resize. It starts at the largest int, so the
    // first report always sets it.
    void componentMovedOrResized (juce::Component& c, bool, bool) override
    {
        height = juce::jmin (height, c.getHeight());
    }
    int height = std::numeric_limits<int>::max();
};

// A window manager busy while a message box is laid out can apply one of the box's earlier,
// smaller sizes after the last: the box takes its own size back, its buttons inside it.
TEST_F (LookAndFeelDesktop, MessageBoxTakesItsSizeBackFromTheWindowManager)
{
    REQUIRE_DESKTOP();
    const juce::String title ("Tight Riffs is already exist.");
    int result = -1;
    juce::NativeMessageBox::showAsync (juce::MessageBoxOptions()
                                           .withIconType (juce::MessageBoxIconType::QuestionIcon)
                                           .withTitle (title)
                                           .withMessage ("Are you sure you want to overwrite this preset?")
                                           .withButton ("YES")
                                           .withButton ("NO"),
                                       [&] (int r) { result = r; });
    // showAsync leaves the box modal at once, so it can be fetched here. The cast gives null if
    // the modal component is not an AlertWindow.
    auto* box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (box, nullptr);
    // True only when exactly two text buttons lie wholly within the box's local bounds.
    const auto buttonsInside = [box]
    {
        int inside = 0;
        for (auto* child : box->getChildren())
            if (dynamic_cast<juce::TextButton*> (child) != nullptr
                && box->getLocalBounds().contains (child->getBounds()))
                ++inside;
        return inside == 2;
    };
    // Waits until the window manager shows a window with the box's title, then lets the layout
    // settle before recording the size.
    ASSERT_TRUE (desktop::runUntil ([&] { return !desktop::xinput::findWindow (title).isEmpty(); }));
    desktop::runFor (200);
    const auto size = box->getLocalBounds();
    EXPECT_TRUE (buttonsInside());

    SmallestHeight seen;
    box->addComponentListener (&seen);
    // The window manager is asked for a size 50 smaller each way. The first wait proves a smaller
    // height reached the box. The second proves both the box and its window return to the recorded
    // size.
    ASSERT_TRUE (desktop::xinput::resizeWindow (title, size.getWidth() - 50, size.getHeight() - 50));
    EXPECT_TRUE (desktop::runUntil ([&] { return seen.height < size.getHeight(); }))
        << "the window manager's size never reached the box";
    EXPECT_TRUE (desktop::runUntil (
        [&] {
            return box->getLocalBounds() == size
                   && desktop::xinput::findWindow (title).withZeroOrigin() == size;
        }))
        << "the box stays at " << box->getBounds().toString();
    EXPECT_TRUE (buttonsInside());
    box->removeComponentListener (&seen);

    // Ending the modal state with 0 delivers 0 to the callback, which the wait then sees.
    box->exitModalState (0);
    EXPECT_TRUE (desktop::runUntil ([&] { return result == 0; }));
}
} // namespace
