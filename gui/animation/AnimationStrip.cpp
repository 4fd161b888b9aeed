// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/animation/AnimationStrip.h"

#include "gui/common/WebAddress.h"

namespace Torvel::Animation
{
// Integer division drops a partial frame at the bottom, so a 500-pixel image with 48-pixel frames
// gives 10 frames. A frame height of zero or below gives no frames at all.
Strip::Strip (const juce::Image& picture, int heightOfFrame)
    : image (picture)
    , imageWidth (picture.getWidth())
    , frameHeight (heightOfFrame)
    , numFrames (heightOfFrame > 0 ? picture.getHeight() / heightOfFrame : 0)
{
    startTimerHz (framesPerSecond);
}

Strip::~Strip()
{
    stopTimer();
}

void Strip::setHoldSeconds (int seconds)
{
    holdSeconds = seconds;
}

void Strip::setUrl (const juce::String& address)
{
    url = address;
}

void Strip::setUrlFromChars (const char* address)
{
    // A null pointer becomes an empty address, which mouseDown ignores.
    url = juce::String::fromUTF8 (address != nullptr ? address : "");
}

void Strip::mouseDown (const juce::MouseEvent&)
{
    if (url.isNotEmpty())
        Torvel::openWebAddress (url);
}

void Strip::paint (juce::Graphics& g)
{
    // Frames below 2 are never drawn, and neither is an index outside the strip.
    if (numFrames < 2 || !juce::isPositiveAndBelow (currentFrame, numFrames))
        return;
    // The source rectangle is row currentFrame of the strip, stretched over the component's whole
    // bounds.
    g.drawImage (image, 0, 0, getWidth(), getHeight(), 0, currentFrame * frameHeight, imageWidth,
                 frameHeight);
}

void Strip::timerCallback()
{
    // A strip of fewer than two frames has nowhere to go.
    if (numFrames < 2)
        return;

    const int last = numFrames - 1;
    const int shownFrame = currentFrame;
    if (!playingBack)
    {
        ++currentFrame;
        holdCounter = 0;
        // With 10 frames the strip moves forward through 2 to 9, stops on frame 9 and switches to
        // playing back.
        if (currentFrame >= last)
        {
            currentFrame = last;
            playingBack = true;
        }
    }
    else
    {
        // With 9 seconds that is 216 ticks on the last frame. holdCounter is clamped there and
        // only reset going forward, so the hold happens once per turn. A negative value means no
        // hold.
        const int holdTicks = juce::jmax (0, holdSeconds * framesPerSecond);
        holdCounter = juce::jmin (holdCounter + 1, holdTicks);
        if (holdCounter >= holdTicks)
        {
            --currentFrame;
            // The reverse run ends at 1, so frame 0 is never reached.
            if (currentFrame <= 1)
            {
                currentFrame = 1;
                playingBack = false;
            }
        }
    }
    // While the last frame is held nothing changes on the screen: no repaint then.
    if (currentFrame != shownFrame)
        repaint();
}
} // namespace Torvel::Animation
