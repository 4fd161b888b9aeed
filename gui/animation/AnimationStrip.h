// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Torvel::Animation
{
/** Plays a vertical filmstrip at 24 frames a second: forward from frame 1 to the last frame,
    holds the last frame (nine seconds unless changed), back to frame 1, and again. Frame 0 is
    never shown. A click opens the web address, when one is set. */
class Strip : public juce::Component, public juce::Timer
{
public:
    /** Frames of frameHeight pixels stacked in the image; at least two are needed to play. */
    Strip (const juce::Image& image, int frameHeight);
    ~Strip() override;

    void setHoldSeconds (int seconds);
    void setUrl (const juce::String& address);
    void setUrlFromChars (const char* address);

    int getNumFrames() const noexcept { return numFrames; }
    int getCurrentFrame() const noexcept { return currentFrame; }
    int getHoldCounter() const noexcept { return holdCounter; }
    bool isPlayingBack() const noexcept { return playingBack; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void timerCallback() override;

    static constexpr int defaultFramesPerSecond = 24;
    static constexpr int defaultHoldSeconds = 9;

private:
    juce::Image image;
    int imageWidth = 0;
    int frameHeight = 0;
    int numFrames = 0;
    int framesPerSecond = defaultFramesPerSecond;
    int currentFrame = 1;
    int holdCounter = 0;
    bool playingBack = false;
    int holdSeconds = defaultHoldSeconds;
    juce::String url;
};
} // namespace Torvel::Animation
