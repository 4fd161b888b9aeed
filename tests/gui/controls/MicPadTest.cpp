// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/TorvelMicSliderJ5.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tools/desktop/MessagePump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// The microphone pad: stored positions, the handle picture, pointer handling and notification.
namespace
{
using controltest::mouseEvent;

// Counts each notification, then runs onCall if set, so a test can remove listeners or delete the
// pad from inside the call.
struct CountingListener : TorvelMicSliderJ5::Listener
{
    void micSliderValueChanged (TorvelMicSliderJ5* pad) override
    {
        ++calls;
        if (onCall)
            onCall (pad);
    }
    int calls = 0;
    std::function<void (TorvelMicSliderJ5*)> onCall;
};

// Each test starts from the same pad: 650 × 490, a 33-frame strip of 100 × 20 pictures, a 110 ×
// 225 handle and a drag area at (65, 128) spanning 475 by 250, with both kinds of notification
// counted.
class MicPad : public ::testing::Test
{
protected:
    MicPad()
    {
        pad.setSize (650, 490);
        pad.setImage (controltest::codedFilmstrip (33, 100, 20), 33);
        pad.setHandleSize (110, 225);
        // Positions map onto this area: a value of 0.5 moves the handle ceil (475 × 0.5) = 238
        // across and 250 × 0.5 = 125 down.
        pad.setDragArea (65, 128, 475, 250);
        pad.addListener (&listener);
        // onValueChange is counted apart from the listener so tests can check that both fire.
        pad.onValueChange = [this] { ++valueChanges; };
    }

    void paintPad() { image = guitest::paintComponent (pad); }
    juce::ModifierKeys left{ juce::ModifierKeys::leftButtonModifier };
    juce::ModifierKeys shiftLeft{ juce::ModifierKeys::leftButtonModifier
                                  | juce::ModifierKeys::shiftModifier };

    TorvelMicSliderJ5 pad{ "micAxisDistancePadA_" };
    CountingListener listener;
    int valueChanges = 0;
    juce::Image image;
};

TEST_F (MicPad, MirroredXStoresTheComplementAndDrawsAgainstTheRightEdge)
{
    pad.xForward = false;
    pad.setValueX (0.3f, juce::dontSendNotification);
    // With xForward off the pad stores 1 − 0.3 = 0.7, and dontSendNotification keeps the listener
    // silent.
    EXPECT_FLOAT_EQ (pad.getPositionX(), 0.7f);
    EXPECT_EQ (listener.calls, 0);

    paintPad();
    // Handle corner: 65 + ceil (475 × 0.7) = 398, 128 + 0; the 100-pixel picture ends at the
    // handle's right edge, 398 + 110.
    EXPECT_EQ (pad.getHandlePosition(), juce::Point<int> (398, 128));
    EXPECT_EQ (guitest::paintedBounds (image), juce::Rectangle<int> (408, 128, 100, 20));

    pad.xForward = true;
    pad.setValueX (0.3f, juce::dontSendNotification);
    paintPad();
    // Forward, the picture starts at the handle's left edge: 65 + ceil (142.5) = 208.
    EXPECT_EQ (guitest::paintedBounds (image).getX(), 65 + (int) std::ceil (475.0f * 0.3f));
}

TEST_F (MicPad, ImageOffsetAndFrameFollowY)
{
    pad.setImageOffset (0, -70);
    pad.setValueY (0.5f, juce::dontSendNotification);
    paintPad();
    // Y picks the frame: 0.5 × 32 = 16.
    EXPECT_EQ (pad.getFrameIndex(), 16);
    // The handle's top is 128 + 125 = 253; the offset lifts the picture to 183, and 5 more rows
    // land inside the 20-row frame; x 70 lies 5 pixels into the picture at 65.
    EXPECT_EQ (controltest::frameAt (image, 70, 128 + 125 - 70 + 5), 16);
    pad.setValueY (0.01f, juce::dontSendNotification);
    // 0.01 × 32 = 0.32, rounded up to frame 1.
    EXPECT_EQ (pad.getFrameIndex(), 1); // rounded up
}

TEST_F (MicPad, ValuesAreRoundedUpAndAnUnchangedValueIsNotNotifiedAgain)
{
    pad.setValueX (0.123456f, juce::sendNotificationSync);
    // Stored positions are rounded up to five decimals: 0.123456 becomes 0.12346.
    EXPECT_FLOAT_EQ (pad.getPositionX(), 0.12346f);
    EXPECT_EQ (listener.calls, 1);
    EXPECT_EQ (valueChanges, 1);

    // Repeating the same value sends nothing and leaves no update queued.
    pad.setValueX (0.123456f, juce::sendNotificationSync);
    EXPECT_EQ (listener.calls, 1);
    EXPECT_FALSE (pad.isUpdatePending());

    // Asynchronous: delivered by the message loop, once for several changes.
    pad.setValueX (0.2f, juce::sendNotificationAsync);
    pad.setValueY (0.4f, juce::sendNotificationAsync);
    // Two asynchronous changes notify nobody at once; the message loop then delivers a single
    // call, raising the count from 1 to 2 and onValueChange likewise.
    EXPECT_EQ (listener.calls, 1);
    EXPECT_TRUE (desktop::runUntil ([&] { return listener.calls == 2; }));
    EXPECT_TRUE (desktop::runUntil ([&] { return !pad.isUpdatePending(); }));
    EXPECT_EQ (valueChanges, 2);

    // Values from outside are limited; a value that is no number changes nothing.
    pad.setValueY (1.7f, juce::dontSendNotification);
    EXPECT_FLOAT_EQ (pad.getPositionY(), 1.0f);
    pad.setValueY (std::nanf (""), juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (pad.getPositionY(), 1.0f);
}

TEST_F (MicPad, DragMovesBothAxesAndNotifiesOnEveryEvent)
{
    paintPad(); // places the handle rectangle at (65, 128)
    // The press at (80, 150) falls inside the handle, which spans x 65 to 175 and y 128 to 353.
    pad.mouseDown (mouseEvent (pad, { 80.0f, 150.0f }, left));
    // A drag by (95, 50) moves x by 95 / 475 = 0.2 and y by 50 / 250 = 0.2.
    pad.mouseDrag (mouseEvent (pad, { 80.0f + 95.0f, 150.0f + 50.0f }, left));
    EXPECT_FLOAT_EQ (pad.getPositionX(), 0.2f);
    EXPECT_FLOAT_EQ (pad.getPositionY(), 0.2f);
    EXPECT_EQ (listener.calls, 1);
    pad.mouseDrag (mouseEvent (pad, { 80.0f + 95.0f, 150.0f + 50.0f }, left));
    EXPECT_EQ (listener.calls, 2); // moved or not
    // Far beyond the area, x clamps to 1 and y to 0.
    pad.mouseDrag (mouseEvent (pad, { 2000.0f, -500.0f }, left));
    EXPECT_FLOAT_EQ (pad.getPositionX(), 1.0f);
    EXPECT_FLOAT_EQ (pad.getPositionY(), 0.0f);
}

// Shift-drag events 1 to 4 move nothing; on the fifth the larger displacement picks the axis, and
// later events move only that axis.
TEST_F (MicPad, ShiftDragChoosesItsAxisOnTheFifthEvent)
{
    const struct
    {
        float dx, dy;
        bool movesX;
    } cases[] = { { 40.0f, 10.0f, true },
                  { 10.0f, 40.0f, false },
                  { 19.0f, 10.0f, false } /* a tie chooses y */ };
    // The comparison is relative to the drag area: in the third case the fifth event lies 95 of
    // 475 across and 50 of 250 down, both 0.2.
    for (const auto& c : cases)
    {
        pad.setValueX (0.0f, juce::dontSendNotification);
        pad.setValueY (0.0f, juce::dontSendNotification);
        paintPad();
        pad.mouseDown (mouseEvent (pad, { 70.0f, 130.0f }, shiftLeft));
        for (int i = 1; i <= 4; ++i)
        {
            pad.mouseDrag (
                mouseEvent (pad, { 70.0f + c.dx * (float) i, 130.0f + c.dy * (float) i }, shiftLeft));
            EXPECT_FLOAT_EQ (pad.getPositionX(), 0.0f) << "event " << i;
            EXPECT_FLOAT_EQ (pad.getPositionY(), 0.0f) << "event " << i;
        }
        pad.mouseDrag (mouseEvent (pad, { 70.0f + c.dx * 5.0f, 130.0f + c.dy * 5.0f }, shiftLeft));
        EXPECT_FLOAT_EQ (pad.getPositionX(), 0.0f);
        EXPECT_FLOAT_EQ (pad.getPositionY(), 0.0f);
        // The sixth event, at (+95, +50), would give 0.2 on both axes; only the chosen one moves.
        pad.mouseDrag (mouseEvent (pad, { 70.0f + 95.0f, 130.0f + 50.0f }, shiftLeft));
        EXPECT_FLOAT_EQ (pad.getPositionX(), c.movesX ? 0.2f : 0.0f) << c.dx << ", " << c.dy;
        EXPECT_FLOAT_EQ (pad.getPositionY(), c.movesX ? 0.0f : 0.2f) << c.dx << ", " << c.dy;
        // Without shift both axes follow again.
        pad.mouseDrag (mouseEvent (pad, { 70.0f + 95.0f, 130.0f + 50.0f }, left));
        EXPECT_FLOAT_EQ (pad.getPositionX(), 0.2f);
        EXPECT_FLOAT_EQ (pad.getPositionY(), 0.2f);
    }
}

TEST_F (MicPad, PressesAndDoubleClicksOutsideTheHandleDoNothing)
{
    pad.setValueX (0.5f, juce::dontSendNotification);
    pad.setValueY (0.5f, juce::dontSendNotification);
    paintPad();
    const auto handle = pad.getHandleArea();
    // Value 0.5 on both axes puts the handle at 65 + 238 = 303 and 128 + 125 = 253.
    ASSERT_EQ (handle, juce::Rectangle<int> (303, 253, 110, 225));

    // The right and bottom edges lie outside.
    for (auto outside :
         { juce::Point<float> (302, 300), juce::Point<float> (413, 300), juce::Point<float> (350, 478) })
    {
        // The three points sit just left of the handle, on its right edge 303 + 110 = 413 and on
        // its bottom edge 253 + 225 = 478; no press, drag or double-click there may change
        // anything.
        pad.mouseDown (mouseEvent (pad, outside, left));
        pad.mouseDrag (mouseEvent (pad, outside + juce::Point<float> (100, 100), left));
        pad.mouseDoubleClick (mouseEvent (pad, outside, left, 2));
    }
    EXPECT_FLOAT_EQ (pad.getPositionX(), 0.5f);
    EXPECT_FLOAT_EQ (pad.getPositionY(), 0.5f);
    EXPECT_EQ (listener.calls, 0);

    // Inside: back to the double-click values, one update delivered at once.
    pad.mouseDoubleClick (mouseEvent (pad, { 303.0f, 253.0f }, left, 2));
    EXPECT_FLOAT_EQ (pad.getPositionX(), 0.5f);
    EXPECT_FLOAT_EQ (pad.getPositionY(), 0.0f);
    EXPECT_EQ (listener.calls, 1);
    // The double-click notifies synchronously, so no update is left pending.
    EXPECT_FALSE (pad.isUpdatePending());
}

TEST_F (MicPad, ZeroSizedDragAreaKeepsPositionsFinite)
{
    // With zero width and height there is no span to scale pixel moves by; plain and shift drags,
    // the latter long enough to pick an axis, must still leave both values at 0.
    pad.setDragArea (65, 128, 0, 0);
    paintPad();
    pad.mouseDown (mouseEvent (pad, { 70.0f, 130.0f }, left));
    pad.mouseDrag (mouseEvent (pad, { 200.0f, 300.0f }, left));
    pad.mouseDrag (mouseEvent (pad, { 20.0f, 10.0f }, shiftLeft));
    for (int i = 0; i < 6; ++i)
        pad.mouseDrag (mouseEvent (pad, { 30.0f + (float) i, 10.0f }, shiftLeft));
    EXPECT_FLOAT_EQ (pad.getPositionX(), 0.0f);
    EXPECT_FLOAT_EQ (pad.getPositionY(), 0.0f);
    paintPad();
    EXPECT_EQ (pad.getHandlePosition(), juce::Point<int> (65, 128));
}

TEST_F (MicPad, ListenersAreCalledLastAddedFirstAndSurviveRemovalDuringTheCall)
{
    CountingListener first, second;
    std::vector<int> order;
    // The fixture's listener is removed so that only first and second record calls.
    pad.removeListener (&listener);
    first.onCall = [&] (TorvelMicSliderJ5*) { order.push_back (1); };
    second.onCall = [&] (TorvelMicSliderJ5* p)
    {
        order.push_back (2);
        p->removeListener (&first); // not called any more in this pass
    };
    pad.addListener (&first);
    pad.addListener (&second);
    pad.addListener (&second); // no duplicates
    pad.addListener (nullptr);
    // second, added last, runs first and removes first, which is then skipped; null and the
    // repeated second were ignored, and onValueChange still runs once.
    pad.notify (juce::sendNotificationSync);
    EXPECT_EQ (order, std::vector<int> ({ 2 }));
    EXPECT_EQ (valueChanges, 1);

    order.clear();
    // Re-added, first is now the newest listener and runs before second.
    pad.addListener (&first);
    pad.notify (juce::sendNotificationSync);
    EXPECT_EQ (order, std::vector<int> ({ 1, 2 }));

    // dontSendNotification neither calls anyone nor queues an update.
    pad.notify (juce::dontSendNotification);
    EXPECT_FALSE (pad.isUpdatePending());
}

TEST (MicPadLifetime, DeletedDuringNotificationStopsAtOnce)
{
    auto pad = std::make_unique<TorvelMicSliderJ5> ("pad");
    CountingListener deleter, laterOne;
    bool valueChanged = false;
    pad->addListener (&laterOne);
    pad->addListener (&deleter); // called first
    // The first listener called destroys the pad inside its own call.
    deleter.onCall = [&] (TorvelMicSliderJ5*) { pad.reset(); };
    pad->onValueChange = [&] { valueChanged = true; };
    pad->notify (juce::sendNotificationSync);
    EXPECT_EQ (pad, nullptr);
    EXPECT_EQ (deleter.calls, 1);
    // After the deletion neither the remaining listener nor onValueChange runs.
    EXPECT_EQ (laterOne.calls, 0);
    EXPECT_FALSE (valueChanged);
}

TEST (MicPadLifetime, PendingUpdateIsDroppedWithThePad)
{
    CountingListener listener;
    auto pad = std::make_unique<TorvelMicSliderJ5> ("pad");
    pad->addListener (&listener);
    pad->setValueX (0.4f, juce::sendNotificationAsync);
    // The pad is destroyed while its asynchronous update is still queued.
    pad.reset();
    bool marker = false;
    // The marker is posted after the destruction; waiting for it gives any leftover update its
    // chance to reach the listener.
    juce::MessageManager::callAsync ([&] { marker = true; });
    ASSERT_TRUE (desktop::runUntil ([&] { return marker; }));
    EXPECT_EQ (listener.calls, 0);
}
} // namespace
