// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/MessageBoxes.h"
#include "gui/lookandfeel/LookAndFeel.h"
#include "gui/lookandfeel/MessageBoxWindow.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tools/desktop/MessagePump.h"
#include "tools/desktop/XInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

// The editor's message boxes as the system shows them, answered with real clicks and keys.
namespace
{
namespace xinput = desktop::xinput;
using namespace Torvel::Dialogs;

/** The message boxes on the screen, oldest first. */
juce::Array<juce::AlertWindow*> openBoxes()
{
    juce::Array<juce::AlertWindow*> boxes;
    auto& d = juce::Desktop::getInstance();
    for (int i = 0; i < d.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::AlertWindow*> (d.getComponent (i));
            box != nullptr && box->isShowing())
            boxes.add (box);
    return boxes;
}

/** The box's buttons from left to right. */
juce::Array<juce::Button*> buttonsOf (juce::AlertWindow& box)
{
    juce::Array<juce::Button*> buttons;
    for (auto* child : box.getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (child))
            buttons.add (b);
    std::sort (buttons.begin(), buttons.end(), [] (auto* a, auto* b) { return a->getX() < b->getX(); });
    return buttons;
}

/** The message a box shows (it tells it to accessibility clients after its title). */
juce::String messageOf (juce::AlertWindow& box)
{
    return box.getDescription().fromFirstOccurrenceOf (box.getName() + ". ", false, false);
}

juce::Point<int> screenCentreOf (juce::Component& c)
{
    return juce::Desktop::getInstance().getDisplays().logicalToPhysical (c.getScreenBounds().getCentre());
}

class MessageBoxesDesktop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_DESKTOP();
        owner = std::make_unique<controltest::TestEditor> (300, 200);
        owner->setLookAndFeel (&lookAndFeel);
        window = std::make_unique<guitest::DesktopWindow> (*owner);
        ASSERT_TRUE (window->isSettled());
    }
    void TearDown() override
    {
        // Whatever a failed test left open goes with Escape.
        for (int i = 0; i < 4 && !openBoxes().isEmpty(); ++i)
        {
            openBoxes().getLast()->exitModalState (0);
            desktop::runFor (100);
        }
        window.reset();
        if (owner != nullptr)
            owner->setLookAndFeel (nullptr);
        owner.reset();
        desktop::runFor (100);
    }
    /** Closes the box that holds the input with its first button, under the real pointer. The
        boxes share the screen's centre, and the window manager's stacking of them can lag
        behind the framework's, so the box is raised first; a click that still lands on a box
        beneath only raises the right one again, and is repeated. */
    static bool closeTopBoxWithAClick()
    {
        const int before = openBoxes().size();
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            auto* box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
            if (box == nullptr || buttonsOf (*box).isEmpty())
                return false;
            box->toFront (true);
            desktop::runFor (200);
            if (!xinput::click (screenCentreOf (*buttonsOf (*box)[0])))
                return false;
            if (desktop::runUntil ([&] { return openBoxes().size() < before; }, 5000))
                return openBoxes().size() == before - 1;
        }
        return false;
    }
    /** Waits for the given number of boxes and returns the newest. */
    juce::AlertWindow* waitForBoxes (int count)
    {
        if (!desktop::runUntil ([&] { return openBoxes().size() == count; }))
            return nullptr;
        desktop::runFor (200); // mapped and focused by the window manager
        return openBoxes().getLast();
    }

    Torvel::LookAndFeel lookAndFeel;
    std::unique_ptr<controltest::TestEditor> owner;
    // What the boxes' callbacks record. Members, not locals: the boxes a failed test leaves
    // open are answered in TearDown, after the test's own variables are gone.
    std::optional<bool> answer;
    int saves = 0, closed = 0, messageCallbacks = 0;
    std::unique_ptr<guitest::DesktopWindow> window;
};

// "YES" and only "YES" is a yes: the second button and Escape are a no.
TEST_F (MessageBoxesDesktop, YesNoBoxAnswersYesForTheYesButtonAlone)
{
    enum class Way
    {
        yesButton,
        noButton,
        escape,
        returnKey
    };
    const struct
    {
        Way way;
        bool expected;
    } cases[] = { { Way::yesButton, true },
                  { Way::noButton, false },
                  { Way::escape, false },
                  { Way::returnKey, true } };
    for (const auto& c : cases)
    {
        answer.reset();
        showYesNoBox ("Question", "Go on?", owner.get(), [&] (bool yes) { answer = yes; });
        auto* box = waitForBoxes (1);
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getName(), "Question");
        EXPECT_EQ (messageOf (*box), "Go on?");
        const auto buttons = buttonsOf (*box);
        ASSERT_EQ (buttons.size(), 2);
        EXPECT_EQ (buttons[0]->getButtonText(), "YES");
        EXPECT_EQ (buttons[1]->getButtonText(), "NO");
        EXPECT_FALSE (answer.has_value()); // asynchronous

        switch (c.way)
        {
            case Way::yesButton:
                ASSERT_TRUE (xinput::click (screenCentreOf (*buttons[0])));
                break;
            case Way::noButton:
                ASSERT_TRUE (xinput::click (screenCentreOf (*buttons[1])));
                break;
            case Way::escape:
                ASSERT_TRUE (xinput::pressKeys ("Escape"));
                break;
            case Way::returnKey:
                ASSERT_TRUE (xinput::pressKeys ("Return"));
                break;
        }
        ASSERT_TRUE (desktop::runUntil ([&] { return answer.has_value(); })) << (int) c.way;
        EXPECT_EQ (*answer, c.expected) << (int) c.way;
        ASSERT_TRUE (desktop::runUntil ([&] { return openBoxes().isEmpty(); }));
    }
}

// The overwrite question saves on "YES" only; its title holds the preset's name.
TEST_F (MessageBoxesDesktop, OverwriteQuestionSavesOnYesOnly)
{
    for (int button : { 1, 0 })
    {
        saves = 0;
        confirmPresetOverwrite ("Warm Lead", owner.get(), [&] { ++saves; });
        auto* box = waitForBoxes (1);
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getName(), "Warm Lead is already exist.");
        EXPECT_EQ (messageOf (*box), "Are you sure you want to overwrite this preset?");
        ASSERT_TRUE (xinput::click (screenCentreOf (*buttonsOf (*box)[button])));
        ASSERT_TRUE (desktop::runUntil ([&] { return openBoxes().isEmpty(); }));
        desktop::runFor (100);
        EXPECT_EQ (saves, button == 0 ? 1 : 0);
    }
}

// A box asked for from a small component in the window's corner (the main menu's button) is
// centred on the window, not around the button, where it would hang off the screen.
TEST_F (MessageBoxesDesktop, TheOverwriteQuestionIsCentredOnTheWindow)
{
    juce::TextButton corner ("menu");
    owner->addAndMakeVisible (corner);
    corner.setBounds (0, 0, 30, 22);
    confirmPresetOverwrite ("Warm Lead", &corner, [&] { ++saves; });
    auto* box = waitForBoxes (1);
    ASSERT_NE (box, nullptr);
    // On the window's centre, as far as the screen allows: never off its edge.
    const auto screen =
        juce::Desktop::getInstance().getDisplays().getDisplayForRect (owner->getScreenBounds())->userArea;
    const auto expected =
        box->getBounds().withCentre (owner->getScreenBounds().getCentre()).constrainedWithin (screen);
    EXPECT_EQ (box->getBounds(), expected) << box->getBounds().toString();
    EXPECT_TRUE (screen.contains (box->getBounds())) << box->getBounds().toString();
    box->exitModalState (0);
    ASSERT_TRUE (desktop::runUntil ([&] { return openBoxes().isEmpty(); }));
    owner->removeChildComponent (&corner);
}

// Every message with its exact title and text and one "OK"; two problems in a row show two boxes.
TEST_F (MessageBoxesDesktop, MessagesShowTheirTextsAndStackUp)
{
    showNewerPresetMessage ("Clean Chorus.tvdcp", [&] (int) { ++closed; });
    showManualNotFoundMessage (owner.get());
    showImpulsePathTooLongMessage (owner.get());
    showImpulseFormatMessage (owner.get());
    ASSERT_NE (waitForBoxes (4), nullptr);

    const struct
    {
        juce::String title, message;
    } expected[] = {
        { "Clean Chorus.tvdcp", newerPresetText() },
        { "Drivemodeller Cellaro", "User Manual not found" },
        { "Impulse Response file name or location is too long",
          "Please choose another location with shorter name or location." },
        { "Impulse Response file format not recognised", "Please choose another file." },
    };
    juce::StringArray seen;
    for (auto* box : openBoxes())
    {
        seen.add (box->getName());
        const auto buttons = buttonsOf (*box);
        ASSERT_EQ (buttons.size(), 1);
        EXPECT_EQ (buttons[0]->getButtonText(), "OK");
        bool known = false;
        for (const auto& e : expected)
        {
            if (e.title == box->getName())
            {
                known = true;
                EXPECT_EQ (messageOf (*box), e.message) << e.title;
            }
        }
        EXPECT_TRUE (known) << box->getName();
    }
    EXPECT_EQ (seen.size(), 4);

    // Closed one by one with their own buttons.
    for (int left = 4; left > 0; --left)
    {
        ASSERT_TRUE (closeTopBoxWithAClick()) << left;
        desktop::runFor (100);
    }
    EXPECT_EQ (closed, 1);
}

// In front of an editor at its smallest, 650 pixels wide, every message lays its title out on
// one line, at the look-and-feel's title size, in a box no wider than the editor; the title's
// own layout at the box's text width agrees.
TEST_F (MessageBoxesDesktop, EveryTitleTakesOneLineInFrontOfTheEditorAtItsSmallest)
{
    controltest::TestEditor editor (650, 650);
    editor.setLookAndFeel (&lookAndFeel);
    {
        guitest::DesktopWindow editorWindow (editor);
        ASSERT_TRUE (editorWindow.isSettled());
        const struct
        {
            const char* what;
            std::function<void()> show;
        } messages[] = {
            { "too long", [&] { showImpulsePathTooLongMessage (&editor); } },
            { "format", [&] { showImpulseFormatMessage (&editor); } },
            { "manual", [&] { showManualNotFoundMessage (&editor); } },
            { "overwrite", [&] { confirmPresetOverwrite ("Tight Riffs", &editor, [] {}); } },
            { "newer", [&] { showNewerPresetMessage ("Tight Riffs.tvdcp"); } },
        };
        const auto titleFont = lookAndFeel.getAlertWindowTitleFont();
        // As in the plug-in, whose editor makes its look the default: a box shown for no
        // component takes the default look.
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        for (const auto& m : messages)
        {
            m.show();
            auto* box = dynamic_cast<Torvel::MessageBoxWindow*> (waitForBoxes (1));
            ASSERT_NE (box, nullptr) << m.what;
            EXPECT_EQ (box->getTitleLineCount(), 1) << m.what << ": " << box->getName();
            EXPECT_LE (box->getWidth(), 650) << m.what;
            EXPECT_FLOAT_EQ (box->getTitleFont().getHeight(), titleFont.getHeight()) << m.what;

            juce::AttributedString title;
            title.append (box->getName(), box->getTitleFont());
            juce::TextLayout alone;
            alone.createLayout (title, (float) box->getTextWidth());
            EXPECT_EQ (alone.getNumLines(), 1) << m.what;
            for (auto* button : buttonsOf (*box))
                EXPECT_TRUE (box->getLocalBounds().contains (button->getBounds())) << m.what;

            box->exitModalState (0);
            ASSERT_TRUE (desktop::runUntil ([&] { return openBoxes().isEmpty(); })) << m.what;
        }
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }
    editor.setLookAndFeel (nullptr);
}

// A title too long for the editor's width is set smaller, down to a limit, and then wraps:
// nothing is cut off, and the box stays inside the editor's width.
TEST_F (MessageBoxesDesktop, ATitleTooLongForTheEditorIsSetSmallerThenWraps)
{
    controltest::TestEditor editor (650, 650);
    editor.setLookAndFeel (&lookAndFeel);
    {
        guitest::DesktopWindow editorWindow (editor);
        ASSERT_TRUE (editorWindow.isSettled());
        const auto fullHeight = lookAndFeel.getAlertWindowTitleFont().getHeight();
        for (const auto& name : { juce::String::repeatedString ("Tight ", 6) + "Riffs",
                                  juce::String::repeatedString ("Tight ", 30) + "Riffs" })
        {
            confirmPresetOverwrite (name, &editor, [] {});
            auto* box = dynamic_cast<Torvel::MessageBoxWindow*> (waitForBoxes (1));
            ASSERT_NE (box, nullptr);
            EXPECT_LE (box->getWidth(), 650);
            const auto height = box->getTitleFont().getHeight();
            EXPECT_LT (height, fullHeight);
            EXPECT_GE (height, fullHeight * Torvel::MessageBoxWindow::minimumTitleScale - 0.01f);
            if (name.length() < 80)
                EXPECT_EQ (box->getTitleLineCount(), 1) << name;
            else
                EXPECT_GT (box->getTitleLineCount(), 1) << name;
            box->exitModalState (0);
            ASSERT_TRUE (desktop::runUntil ([&] { return openBoxes().isEmpty(); }));
        }
    }
    editor.setLookAndFeel (nullptr);
}

// The owner goes while its question is open: answering it later runs nothing and breaks nothing.
TEST_F (MessageBoxesDesktop, AnswerAfterTheOwnerIsGoneDoesNothing)
{
    confirmPresetOverwrite ("Gone", owner.get(), [&] { ++saves; });
    showMessageBox ("Title", "Text", owner.get(), [&] (int) { ++messageCallbacks; });
    ASSERT_NE (waitForBoxes (2), nullptr);

    window.reset();
    owner->setLookAndFeel (nullptr);
    owner.reset();
    desktop::runFor (200);

    for (int left = 2; left > 0; --left)
        ASSERT_TRUE (closeTopBoxWithAClick()) << left;
    desktop::runFor (100);
    EXPECT_EQ (saves, 0);
    EXPECT_EQ (messageCallbacks, 0);
}
} // namespace
