// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/controls/Filmstrip.h"
#include "gui/controls/PieceFilmstrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The microphone-position pad: a handle (the microphone picture, a filmstrip whose frame
    follows y) dragged over a drag area whose width and height map to the two positions 0..1.
    Positions are kept in screen directions (x from the left, y from the top of the drag area)
    and in steps of 0.00001. An axis that is not forward stores 1 − value given to its setter, and
    a mirrored x draws the picture against the right edge of the handle. Shift-dragging locks the
    move to the axis that changes more over the first events. */
class TorvelMicSliderJ5 : public juce::Component, public juce::AsyncUpdater
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void micSliderValueChanged (TorvelMicSliderJ5* pad) = 0;
    };

    explicit TorvelMicSliderJ5 (const juce::String& name);
    ~TorvelMicSliderJ5() override;

    /** The handle filmstrip; an invalid picture or a count of 0 draws no handle. */
    void setImage (const juce::Image& image, int numFrames);
    /** The handle filmstrip in its stored form, decoded a frame at a time as it is drawn (in
        place of a picture given to setImage). The same source again keeps the frames decoded. */
    void setFrames (Torvel::PieceFilmstrip frames);
    const Torvel::PieceFilmstrip& getFrames() const noexcept { return pieces; }
    /** Moves the drawn picture relative to the handle's top-left corner. */
    void setImageOffset (int x, int y);
    /** The grab rectangle's size; its corner follows the drawn handle. */
    void setHandleSize (int width, int height);
    /** The rectangle the two positions map onto, in the pad's coordinates. */
    void setDragArea (int x, int y, int width, int height);
    /** The values a double click on the handle sets (0.5 and 0.0 unless changed). */
    void setDoubleClickValues (float x, float y);

    /** Stores the value (mirrored when the axis is not forward) rounded up to 0.00001; when that
        differs from the last one notified it repaints and notifies (asynchronously, or before
        returning for sendNotificationSync). Values outside 0..1 are limited; a value that is not
        a finite number changes nothing. */
    void setValueX (float value, juce::NotificationType notification);
    void setValueY (float value, juce::NotificationType notification);

    /** The stored positions, in screen directions: a pad whose x axis is not forward gives back
        the value set with setValueX as 1 − getPositionX(). */
    float getPositionX() const noexcept { return positionX; }
    float getPositionY() const noexcept { return positionY; }

    /** Recomputes the handle's corner from the stored positions, as paint does. */
    void updateHandlePosition();
    juce::Point<int> getHandlePosition() const noexcept { return handlePosition; }
    juce::Rectangle<int> getHandleArea() const noexcept { return handleArea; }
    /** The frame paint draws: ceil ((frames − 1) × position y), in single precision. */
    int getFrameIndex() const noexcept;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);
    /** Nothing for dontSendNotification; otherwise posts the update, delivered at once for
        sendNotificationSync. */
    void notify (juce::NotificationType notification);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void handleAsyncUpdate() override;

    /** Called after the listeners on every update; may be empty. */
    std::function<void()> onValueChange;
    /** Whether a value given to setValueX / setValueY is stored unchanged (true) or as 1 − value. */
    bool xForward = true;
    bool yForward = true;

    /** Shift-drag events that pass before the axis is chosen (the next one chooses it). */
    static constexpr int shiftEventsBeforeAxisChoice = 4;

private:
    bool storeValue (float value, bool forward, float& position, float& lastNotified,
                     juce::NotificationType notification);
    /** The drag position along one axis, rounded up to 0.00001 (not limited); the current
        position when the drag area has no extent along that axis. */
    static float dragProportion (int mouse, int offset, int areaSize, float current) noexcept;
    juce::Point<int> computeHandlePosition() const noexcept;
    void deliverUpdate();

    int getNumFrames() const noexcept;

    /** One of the two holds the handle's frames; the other is empty. */
    Torvel::Filmstrip strip;
    Torvel::PieceFilmstrip pieces;
    juce::Point<int> imageOffset;
    float doubleClickX = 0.5f, doubleClickY = 0.0f;
    float positionX = 0.0f, positionY = 0.0f;
    float lastNotifiedX = 0.0f, lastNotifiedY = 0.0f;
    juce::Point<int> dragOffset;
    juce::Point<int> handlePosition;
    bool dragging = false;
    bool axisChoicePending = true;
    bool lockToX = false;
    int shiftedDragCount = 0;
    juce::Rectangle<int> handleArea;
    juce::Rectangle<int> dragArea;
    juce::ListenerList<Listener> listeners;
};
