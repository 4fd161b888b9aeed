// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/panels/BottomPanel.h"
#include "tests/gui/GuiTestSupport.h"
#include "tools/desktop/FakeEditorInterface.h"
#include "tools/desktop/MessagePump.h"

#include <gtest/gtest.h>

// The bottom bar without a desktop: layout, what the controls show and what they write.
namespace
{
using Torvel::Panel::Bottom;

// The fixture builds the bar at its design size with output volume 0.5 and no editor behind it.
struct BottomBar : ::testing::Test
{
    BottomBar()
    {
        processor.values[HostIndex::outputVolume] = 0.5f;
        bar = std::make_unique<Bottom> (processor, nullptr);
        bar->setBounds (0, 0, Bottom::designWidth, Bottom::designHeight);
    }

    desktop::FakeEditorInterface processor;
    std::unique_ptr<Bottom> bar;
};

// The controls sit left to right: logo, resample button, impulse list, filter toggle, limiter
// toggle, output knob and label. Each of the two 58-wide toggles ends where the next control
// begins.
TEST_F (BottomBar, LaysOutItsControlsFromTheLeft)
{
    EXPECT_EQ (bar->getComponentID(), "BOTTOM");
    EXPECT_EQ (bar->getLogoButton().getBounds(), juce::Rectangle<int> (0, 0, 30, 30));
    // A 22-pixel button at y 4 is centred in the 30-pixel bar: (30 − 22) / 2 = 4.
    EXPECT_EQ (bar->getResampleButton().getBounds(), juce::Rectangle<int> (171, 4, 22, 22));
    EXPECT_EQ (bar->getResampleButton().getComponentID(), "RESAMPLE");
    EXPECT_EQ (bar->getImpulseList().getBounds(), juce::Rectangle<int> (197, 0, 256, 30));
    EXPECT_EQ (bar->getFilterToggle().getBounds(), juce::Rectangle<int> (458, 0, 58, 30));
    EXPECT_EQ (bar->getLimiterToggle().getBounds(), juce::Rectangle<int> (516, 0, 58, 30));
    EXPECT_EQ (bar->getOutputKnob().getBounds(), juce::Rectangle<int> (574, 0, 30, 30));
    // 46 pixels are left for the label's 58: it takes them, moved 5 to the left.
    EXPECT_EQ (bar->getOutLabel().getBounds(), juce::Rectangle<int> (599, 0, 46, 30));
}

// The filter's kebab shows only while the filter is on, and it follows the processor on refresh.
// The limiter has no kebab button at all.
TEST_F (BottomBar, FilterKebabOnlyWhileOnAndLimiterHasNone)
{
    auto& filter = bar->getFilterToggle();
    ASSERT_TRUE (filter.hasKnobs());
    EXPECT_FALSE (filter.getKnobsButton()->isVisible());

    filter.getButton().triggerClick();
    ASSERT_TRUE (desktop::runUntil ([&] { return filter.getButton().getToggleState(); }));
    EXPECT_TRUE (filter.getButton().getToggleState());
    EXPECT_TRUE (filter.getKnobsButton()->isVisible());
    EXPECT_EQ (processor.values[HostIndex::outputFilterOn], 1.0f);
    // The kebab is inset one pixel from the toggle's top-left, and 28 = 30 − 2 pixels high.
    EXPECT_EQ (filter.getKnobsButton()->getBounds(), juce::Rectangle<int> (1, 1, 7, 28));

    // Refreshing reads the processor's value and hides the kebab without any click.
    processor.values[HostIndex::outputFilterOn] = 0.0f;
    bar->refreshFromProcessor();
    EXPECT_FALSE (filter.getKnobsButton()->isVisible());

    EXPECT_FALSE (bar->getLimiterToggle().hasKnobs());
    EXPECT_EQ (bar->getLimiterToggle().getKnobsButton(), nullptr);
}

// The resample button is visible only while a non-empty impulse path is shown. The processor's
// auto-resample value sets its toggle state but not its visibility.
TEST_F (BottomBar, ResampleButtonShownOnlyWhileAnImpulseIsLoaded)
{
    EXPECT_FALSE (bar->getResampleButton().isVisible()); // resampling off, nothing known yet
    bar->showImpulsePath ("/tmp/room.wav");
    EXPECT_TRUE (bar->getResampleButton().isVisible());
    bar->showImpulsePath ({});
    EXPECT_FALSE (bar->getResampleButton().isVisible());

    processor.values[HostIndex::autoIrResampleOn] = 1.0f;
    bar->refreshFromProcessor();
    EXPECT_TRUE (bar->getResampleButton().getToggleState());
    EXPECT_FALSE (bar->getResampleButton().isVisible()); // still nothing loaded
}

TEST_F (BottomBar, OutputKnobShowsTheLevelAndWritesTheParameter)
{
    auto& knob = bar->getOutputKnob();
    // Value 0.5 is 0 dB and each doubling adds 6.02 dB (20 × log10 2). The three points fit a gain
    // of twice the value.
    EXPECT_EQ (knob.getTextFromValue (0.5), "+0.00 dB");
    EXPECT_EQ (knob.getTextFromValue (0.25), "-6.02 dB");
    EXPECT_EQ (knob.getTextFromValue (1.0), "+6.02 dB");
    EXPECT_EQ (knob.getDoubleClickReturnValue(), 0.5);

    knob.setValue (0.8);
    // The write reaches the processor through the message loop, so the test waits for it.
    ASSERT_TRUE (desktop::runUntil ([&] { return !processor.writes.empty(); }));
    EXPECT_EQ (processor.writes.back().index, HostIndex::outputVolume);
    EXPECT_FLOAT_EQ (processor.writes.back().value, 0.8f);
}

// Each case gives the processor's clip value, the label text expected and the ARGB colour of the
// bar under the text.
struct ClipCase
{
    float clipIndicator;
    const char* text;
    juce::uint32 barColour;
};

TEST_F (BottomBar, RefreshShowsClipOverAnAccentBarAndOutOverADarkOne)
{
    for (const auto& c : { ClipCase{ 1.0f, "CLIP", 0xffed562b }, ClipCase{ 0.0f, "OUT", 0xff525252 } })
    {
        processor.clip = c.clipIndicator;
        bar->refreshFromProcessor();
        auto& label = bar->getOutLabel();
        EXPECT_EQ (label.getText(), c.text);
        const auto image = guitest::paintComponent (label);
        // The bar: two pixels at y 20 and 21, as wide as the text less one pixel at each end.
        EXPECT_TRUE (guitest::closeColour (image.getPixelAt (label.getWidth() / 2, 20), c.barColour))
            << c.text;
        EXPECT_TRUE (guitest::closeColour (image.getPixelAt (label.getWidth() / 2, 21), c.barColour))
            << c.text;
        // Row 23 is clear because the bar is only two rows high. Pixel (1, 20) is clear because
        // the bar starts inside the label's edge.
        EXPECT_EQ (image.getPixelAt (label.getWidth() / 2, 23).getAlpha(), 0) << c.text;
        EXPECT_EQ (image.getPixelAt (1, 20).getAlpha(), 0) << c.text;
    }
}

// Clicking the limiter toggle turns it on, and the processor's limiter parameter becomes 1.
TEST_F (BottomBar, LimiterToggleWritesItsParameter)
{
    auto& limiter = bar->getLimiterToggle().getButton();
    EXPECT_EQ (limiter.getButtonText(), "LIMITER");
    limiter.triggerClick();
    ASSERT_TRUE (desktop::runUntil ([&] { return limiter.getToggleState(); }));
    EXPECT_EQ (processor.values[HostIndex::limiterOn], 1.0f);
}
} // namespace
