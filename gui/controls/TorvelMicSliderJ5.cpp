// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/TorvelMicSliderJ5.h"

#include <cmath>
#include <utility>

namespace
{
// Positions move in steps of 1 / 100000, always rounded up, in single precision.
float roundUpToStep (float proportion) noexcept
{
    // Example: 0.123451 × 100000 = 12345.1, ceil 12346, × 0.00001 ≈ 0.12346.
    return std::ceil (proportion * 100000.0f) * 0.00001f;
}

float limitUnit (float value) noexcept
{
    return juce::jlimit (0.0f, 1.0f, value);
}
} // namespace

TorvelMicSliderJ5::TorvelMicSliderJ5 (const juce::String& name)
    : juce::Component (name)
{
}

TorvelMicSliderJ5::~TorvelMicSliderJ5()
{
    // A pending update is dropped with the async updater; the listeners hear nothing.
    cancelPendingUpdate();
}

void TorvelMicSliderJ5::setImage (const juce::Image& image, int numFrames)
{
    // With the pieces emptied, getNumFrames and paint use the single picture.
    pieces = {};
    strip.set (image, numFrames);
    repaint();
}

void TorvelMicSliderJ5::setFrames (Torvel::PieceFilmstrip frames)
{
    // The picture is cleared so the pieces are drawn; they are replaced only when the source or
    // emptiness differs, so passing equal frames again keeps the stored ones.
    strip.clear();
    if (frames.getSource() != pieces.getSource() || frames.isEmpty() != pieces.isEmpty())
        pieces = std::move (frames);
    repaint();
}

int TorvelMicSliderJ5::getNumFrames() const noexcept
{
    return pieces.isEmpty() ? strip.getNumFrames() : pieces.getNumFrames();
}

void TorvelMicSliderJ5::setImageOffset (int x, int y)
{
    imageOffset = { x, y };
}

void TorvelMicSliderJ5::setHandleSize (int width, int height)
{
    // Only the size is set here; paint moves the area onto the handle each time, and mouseDown and
    // mouseDoubleClick test against it.
    handleArea.setSize (width, height);
}

void TorvelMicSliderJ5::setDragArea (int x, int y, int width, int height)
{
    dragArea = { x, y, width, height };
}

void TorvelMicSliderJ5::setDoubleClickValues (float x, float y)
{
    doubleClickX = x;
    doubleClickY = y;
}

bool TorvelMicSliderJ5::storeValue (float value, bool forward, float& position, float& lastNotified,
                                    juce::NotificationType notification)
{
    if (!std::isfinite (value))
        return false;
    // Against the axis's direction the value is mirrored: with yForward false, 0.2 is stored as
    // 0.8. Rounding comes before the clamp, so a value pushed just past 1 is still stored as 1.
    const float stored = limitUnit (roundUpToStep (forward ? value : 1.0f - value));
    position = stored;
    // The position is always stored, but a value equal to the last one notified repaints and
    // notifies nothing.
    if (stored == lastNotified)
        return false;
    repaint();
    lastNotified = stored;
    notify (notification);
    return true;
}

void TorvelMicSliderJ5::setValueX (float value, juce::NotificationType notification)
{
    storeValue (value, xForward, positionX, lastNotifiedX, notification);
}

void TorvelMicSliderJ5::setValueY (float value, juce::NotificationType notification)
{
    storeValue (value, yForward, positionY, lastNotifiedY, notification);
}

juce::Point<int> TorvelMicSliderJ5::computeHandlePosition() const noexcept
{
    // Example: a drag area at x 10 and 200 wide with positionX 0.25 puts the handle at 10 + ceil
    // (50) = 60.
    return { dragArea.getX() + (int) std::ceil ((float) dragArea.getWidth() * positionX),
             dragArea.getY() + (int) std::ceil ((float) dragArea.getHeight() * positionY) };
}

void TorvelMicSliderJ5::updateHandlePosition()
{
    handlePosition = computeHandlePosition();
}

int TorvelMicSliderJ5::getFrameIndex() const noexcept
{
    const int frames = getNumFrames();
    // With one frame or none the limit below would have an empty range, so frame 0 is returned.
    if (frames <= 1)
        return 0;
    // Only the y position picks the frame: 11 frames at positionY 0.31 → ceil (3.1) = frame 4.
    return juce::jlimit (0, frames - 1, (int) std::ceil ((float) (frames - 1) * positionY));
}

void TorvelMicSliderJ5::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.add (listener);
}

void TorvelMicSliderJ5::removeListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.remove (listener);
}

void TorvelMicSliderJ5::notify (juce::NotificationType notification)
{
    // Without notification the value is only stored; async posts an update; sync posts it and
    // delivers it before returning.
    if (notification == juce::dontSendNotification)
        return;
    triggerAsyncUpdate();
    if (notification == juce::sendNotificationSync)
        handleUpdateNowIfNeeded();
}

void TorvelMicSliderJ5::deliverUpdate()
{
    // Posting first makes the delivery happen even with nothing pending, and folds an already
    // pending update into this one.
    triggerAsyncUpdate();
    handleUpdateNowIfNeeded();
}

void TorvelMicSliderJ5::mouseDown (const juce::MouseEvent& e)
{
    // A press outside the handle starts no drag; the drag events that follow only repaint.
    dragging = handleArea.contains (e.x, e.y);
    if (!dragging)
        return;
    // The offset remembers where in the handle the pointer grabbed it: area 200 wide, handle 50
    // in, a 20 pixel move right gives (20 + 50) / 200 = 0.35, with no jump.
    dragOffset = { dragArea.getX() + e.x - handlePosition.x, dragArea.getY() + e.y - handlePosition.y };
    axisChoicePending = true;
    shiftedDragCount = 0;
}

float TorvelMicSliderJ5::dragProportion (int mouse, int offset, int areaSize, float current) noexcept
{
    // A drag area without extent would divide by zero: that axis stays where it is.
    if (areaSize <= 0)
        return current;
    return roundUpToStep ((float) (mouse - offset) / (float) areaSize);
}

void TorvelMicSliderJ5::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
    {
        const float u = dragProportion (e.x, dragOffset.x, dragArea.getWidth(), positionX);
        const float w = dragProportion (e.y, dragOffset.y, dragArea.getHeight(), positionY);

        if (!e.mods.isShiftDown())
        {
            // Without shift both axes follow, and the axis choice starts over for the next shifted
            // drag.
            positionX = limitUnit (u);
            positionY = limitUnit (w);
            axisChoicePending = true;
            shiftedDragCount = 0;
        }
        else if (axisChoicePending)
        {
            // The handle holds still while the pointer shows which way it is going; a tie
            // chooses y.
            if (++shiftedDragCount > shiftEventsBeforeAxisChoice)
            {
                // The axis that moved further since shift was pressed wins: u − x 0.03 against w −
                // y 0.01 locks x.
                lockToX = std::abs (u - positionX) > std::abs (w - positionY);
                axisChoicePending = false;
            }
        }
        else if (lockToX)
        {
            positionX = limitUnit (u);
        }
        else
        {
            positionY = limitUnit (w);
        }

        // A listener may delete the slider during the synchronous delivery; the safe pointer tells
        // so and the repaint is skipped.
        const SafePointer<TorvelMicSliderJ5> self (this);
        deliverUpdate();
        if (self == nullptr)
            return;
    }
    repaint();
}

void TorvelMicSliderJ5::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (!handleArea.contains (e.x, e.y))
        return;
    // The setters only post their updates; the one update is delivered below, changed or not.
    setValueX (doubleClickX, juce::sendNotificationAsync);
    // Both setters only post, so the listeners hear one update for the pair.
    setValueY (doubleClickY, juce::sendNotificationAsync);
    repaint();
    deliverUpdate();
}

void TorvelMicSliderJ5::paint (juce::Graphics& g)
{
    if (pieces.isEmpty() && !strip.getImage().isValid())
        return;
    updateHandlePosition();
    // The hit area follows the handle only when painted, so presses are tested where the handle
    // was last drawn.
    handleArea.setPosition (handlePosition);
    const int frameWidth = pieces.isEmpty() ? strip.getFrameWidth() : pieces.getFrameWidth();
    // Against x's direction the picture is right-aligned in the handle: a 40 pixel handle and a 30
    // pixel frame shift it by 10.
    const int pictureX = handlePosition.x + (xForward ? 0 : handleArea.getWidth() - frameWidth);
    const int x = pictureX + imageOffset.x, y = handlePosition.y + imageOffset.y;
    if (pieces.isEmpty())
        strip.drawFrameAt (g, getFrameIndex(), x, y);
    else
        pieces.drawFrameAt (g, getFrameIndex(), x, y);
}

void TorvelMicSliderJ5::handleAsyncUpdate()
{
    // If a listener deletes the slider, the checker stops the remaining listeners and
    // onValueChange is skipped.
    const juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [this] (Listener& l) { l.micSliderValueChanged (this); });
    if (checker.shouldBailOut())
        return;
    if (onValueChange != nullptr)
        onValueChange();
}
