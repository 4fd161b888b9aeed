// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/icons/IconButtons.h"
#include "gui/lookandfeel/LookAndFeel.h"

#include <array>

namespace Torvel
{
/** The A/B page: the two channel buttons of the current program and the copy button between
    them, whose arrows show which way a copy goes (right: A to B; left: B to A). */
class Page : public juce::Component
{
public:
    class LookAndFeel : public Torvel::LookAndFeel
    {
    public:
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override
        {
        }
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    };

    Page();
    ~Page() override;

    juce::TextButton& getChannelButton (int channel) noexcept
    {
        return channelButtons[(size_t) (channel != 0)];
    }
    juce::Button& getCopyButton() noexcept { return copyButton; }
    void resized() override;

    static constexpr int radioGroup = 99999;

private:
    LookAndFeel lookAndFeel;
    std::array<juce::TextButton, 2> channelButtons;
    Torvel::Button::Copy copyButton;
};
} // namespace Torvel
