// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/TorvelKnobFamily.h"
#include "gui/controls/TorvelKnobMidiLearn.h"
#include "gui/controls/TorvelMovingBackgroundVerticalSlider.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tools/desktop/MessagePump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// The value texts of the filmstrip knobs, the numbers typed back, and the texts that must
// never put a NaN or a value outside 0..1 into a knob.
namespace
{
TEST (KnobText, ValueToText)
{
    TorvelKnob10 ten ("t");
    TorvelKnobPlusMin10 plusMinus ("p");
    TorvelOutputFilterHpKnob hp ("h");
    TorvelOutputFilterLpKnob lp ("l");
    TorvelTrebleBoosterFreqKnob treble ("b");
    const struct
    {
        juce::Slider& knob;
        double value;
        const char* text;
    } cases[] = {
        { ten, 0.654, "6.54" },        { ten, 1.0, "10" },         { ten, 0.05, "0.5" },
        { plusMinus, 0.0, "-10.00" },  { plusMinus, 0.5, "0.00" }, { plusMinus, 1.0, "10.00" },
        { plusMinus, 0.6625, "3.25" }, { hp, 0.0, "5.00 Hz" },     { hp, 1.0, "1000.00 Hz" },
        { lp, 0.0, "1000.00 Hz" },     { lp, 1.0, "20000.00 Hz" }, { treble, 0.5, "500 hz" },
        { treble, 0.99999, "799 hz" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.knob.getTextFromValue (c.value), c.text) << c.knob.getName() << " at " << c.value;
}

TEST (KnobText, TextToValue)
{
    TorvelKnob10 ten ("t");
    TorvelKnobPlusMin10 plusMinus ("p");
    TorvelOutputFilterHpKnob hp ("h");
    TorvelOutputFilterLpKnob lp ("l");
    const struct
    {
        juce::Slider& knob;
        const char* text;
        double value;
    } cases[] = {
        { ten, "+7", 0.7 },      { ten, "  + +3.5", 0.35 }, { ten, "4 and more", 0.4 },  { ten, "none", 0.0 },
        { plusMinus, "0", 0.5 }, { plusMinus, "-10", 0.0 }, { plusMinus, "5.00", 0.75 }, { hp, "5 Hz", 0.0 },
        { hp, "1000 Hz", 1.0 },  { lp, "1000", 0.0 },       { lp, "20000.00 Hz", 1.0 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (c.knob.getValueFromText (c.text), c.value, 1e-12)
            << c.knob.getName() << " '" << c.text << "'";

    // The frequency knobs read their own texts back.
    for (double v : { 0.1, 0.37, 0.8 })
    {
        EXPECT_NEAR (hp.getValueFromText (hp.getTextFromValue (v)), v, 1e-4);
        EXPECT_NEAR (lp.getValueFromText (lp.getTextFromValue (v)), v, 1e-4);
    }
}

// Below 5 Hz (or 1000 Hz for the low-pass) the logarithm's argument turns negative; beyond
// the ends the value leaves 0..1. Every knob stays finite and inside its range, and a text
// that reads as no finite number leaves the value as it was.
TEST (KnobText, HostileTextsStayInsideTheRange)
{
    TorvelKnob10 ten ("t");
    TorvelKnobPlusMin10 plusMinus ("p");
    TorvelOutputFilterHpKnob hp ("h");
    TorvelOutputFilterLpKnob lp ("l");
    TorvelTrebleBoosterFreqKnob treble ("b");
    TorvelKnob plain ("k");
    TorvelMovingBackgroundVerticalSlider eq ("e");
    juce::Slider* sliders[] = { &ten, &plusMinus, &hp, &lp, &treble, &plain, &eq };
    const juce::String hugeNumber = juce::String::repeatedString ("9", 400);
    const juce::String texts[] = { "-100 Hz",  "-7.4375",  "2 Hz",           "0",  "500", "-1e9",
                                   "99999999", hugeNumber, "-" + hugeNumber, "--", "." };
    for (auto* slider : sliders)
    {
        slider->setValue (0.25, juce::dontSendNotification);
        for (const auto& text : texts)
        {
            const double v = slider->getValueFromText (text);
            EXPECT_TRUE (std::isfinite (v) && v >= 0.0 && v <= 1.0)
                << slider->getName() << " '" << text.substring (0, 12) << "' gives " << v;
        }
    }
    EXPECT_DOUBLE_EQ (hp.getValueFromText ("-100 Hz"), 0.0);
    EXPECT_DOUBLE_EQ (hp.getValueFromText ("2"), 0.0);
    EXPECT_DOUBLE_EQ (lp.getValueFromText ("500 Hz"), 0.0);
    EXPECT_DOUBLE_EQ (lp.getValueFromText ("99999"), 1.0);
    EXPECT_DOUBLE_EQ (ten.getValueFromText ("50"), 1.0);
    EXPECT_DOUBLE_EQ (ten.getValueFromText ("-3"), 0.0);
    EXPECT_DOUBLE_EQ (ten.getValueFromText (hugeNumber), 0.25);
    EXPECT_DOUBLE_EQ (plain.getValueFromText (hugeNumber), 0.25);
}

TEST (KnobText, RangeSteps)
{
    EXPECT_DOUBLE_EQ (TorvelKnob ("k").getInterval(), 0.0);
    EXPECT_DOUBLE_EQ (TorvelKnob10 ("k").getInterval(), 0.001);
    EXPECT_DOUBLE_EQ (TorvelKnobPlusMin10 ("k").getInterval(), 0.001);
    EXPECT_DOUBLE_EQ (TorvelOutputFilterHpKnob ("k").getInterval(), 0.001);
    EXPECT_DOUBLE_EQ (TorvelTrebleBoosterFreqKnob ("k").getInterval(), 0.00001);
    EXPECT_DOUBLE_EQ (TorvelMovingBackgroundVerticalSlider ("s").getInterval(), 0.001);
    EXPECT_DOUBLE_EQ (TorvelVerticalSlider ("s").getInterval(), 0.00001);
    EXPECT_EQ (TorvelKnob ("k").getSliderStyle(), juce::Slider::RotaryVerticalDrag);
}

struct ActionRecorder : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }
    juce::StringArray messages;
};

// The menu's answer reaches the knob's action listeners, which hear about it later, on the
// message thread; a marker sent after it shows when everything before it has arrived.
TEST (KnobMidiLearn, MenuResultsBecomeActionMessages)
{
    auto knob = std::make_unique<TorvelKnobMidiLearn> ("gain");
    ActionRecorder recorder;
    knob->addActionListener (&recorder);
    const auto settle = [&]
    {
        knob->sendActionMessage ("marker");
        ASSERT_TRUE (desktop::runUntil ([&] { return recorder.messages.contains ("marker"); }));
        recorder.messages.removeString ("marker");
    };

    TorvelKnobMidiLearn::handleMenuResult (1, knob.get());
    settle();
    EXPECT_EQ (recorder.messages, juce::StringArray ("TorvelKnobMidiLearn midiLearn paramName:gain"));

    recorder.messages.clear();
    TorvelKnobMidiLearn::handleMenuResult (2, knob.get());
    settle();
    EXPECT_EQ (recorder.messages, juce::StringArray ("TorvelKnobMidiLearn midiClear paramName:gain"));

    recorder.messages.clear();
    TorvelKnobMidiLearn::handleMenuResult (0, knob.get());
    TorvelKnobMidiLearn::handleMenuResult (3, knob.get());
    TorvelKnobMidiLearn::handleMenuResult (1, nullptr); // the knob is gone
    settle();
    EXPECT_TRUE (recorder.messages.isEmpty());
    knob->removeActionListener (&recorder);
}
} // namespace
