// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/EditorConstants.h"
#include "gui/controls/KnobSet.h"
#include "gui/controls/KnobTexts.h"
#include "gui/controls/Knobs.h"
#include "gui/controls/Toggle.h"
#include "gui/lookandfeel/CaptionStyle.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

// The pop-up knobs' texts and readings, the knob sets, the knob row and the on/off toggle,
// painted into images.
namespace
{
using namespace Torvel::Control;

// Each converter runs when the array is built, so a failing case shows only the two texts. The
// level texts fit a gain of twice the knob value: 0.25 gives 0.5, about −6.02 dB. The gate and
// filter texts put value 0.5 a tenth of the way along their range. Attack gives 20 ms of 200, the
// high-pass about 104 Hz of 5..1000, and the low-pass 2900 Hz of 1000..20000.
TEST (KnobTexts, ValuesToTexts)
{
    const struct
    {
        juce::String text;
        const char* expected;
    } cases[] = {
        { thresholdToText (0.0), "-INF dB" },
        { thresholdToText (0.001), "-85.18 dB" },
        { thresholdToText (0.5), "-20.00 dB" },
        { thresholdToText (0.75), "-9.76 dB" },
        { thresholdToText (1.0), "+0.00 dB" },
        { levelToText (0.0), "-INF dB" },
        { levelToText (0.00001), "-93.98 dB" },
        { levelToText (0.25), "-6.02 dB" },
        { levelToText (0.5), "+0.00 dB" },
        { levelToText (1.0), "+6.02 dB" },
        { gateTimeToText (0.0, gateAttackLongestMs), "0 ms" },
        { gateTimeToText ((double) 0.1f, gateAttackLongestMs), "1 ms" },
        { gateTimeToText (0.5, gateAttackLongestMs), "20 ms" },
        { gateTimeToText (1.0, gateAttackLongestMs), "200 ms" },
        { gateTimeToText ((double) 0.1f, gateDecayLongestMs), "14 ms" },
        { gateTimeToText (1.0, gateDecayLongestMs), "2000 ms" },
        { filterFrequencyToText (0.0, highpassLowestHz, highpassHighestHz), "5 Hz" },
        { filterFrequencyToText (0.1, highpassLowestHz, highpassHighestHz), "12 Hz" },
        { filterFrequencyToText (0.5, highpassLowestHz, highpassHighestHz), "104 Hz" },
        { filterFrequencyToText (1.0, highpassLowestHz, highpassHighestHz), "1000 Hz" },
        { filterFrequencyToText (0.0, lowpassLowestHz, lowpassHighestHz), "1000 Hz" },
        { filterFrequencyToText (0.5, lowpassLowestHz, lowpassHighestHz), "2900 Hz" },
        { filterFrequencyToText (1.0, lowpassLowestHz, lowpassHighestHz), "20000 Hz" },
        // Outside the range or not a number: the nearest end, never a text of a NaN.
        { thresholdToText (std::nan ("")), "-INF dB" },
        { gateTimeToText (7.0, gateAttackLongestMs), "200 ms" },
        { filterFrequencyToText (-1.0, highpassLowestHz, highpassHighestHz), "5 Hz" },
    };
    // A juce::String compared with a C string must match the whole text, unit and sign included.
    for (const auto& c : cases)
        EXPECT_EQ (c.text, c.expected);
}

// Readings: single precision; the leading number counts and what follows is ignored; texts
// past the ends give the ends; texts without digits read as the number 0, and only "nan" gives NaN
// (the knob then keeps its value).
TEST (KnobTexts, TextsToValues)
{
    // NaN never equals itself, so the one case expecting it is tested with isnan instead of
    // EXPECT_FLOAT_EQ.
    const float nan = std::nanf ("");
    // Each lambda fixes its knob's range, so the cases read as plain texts: attack against 200 ms,
    // decay against 2000 ms.
    const auto attack = [] (const char* t) { return gateTimeFromText (t, gateAttackLongestMs); };
    const auto decay = [] (const char* t) { return gateTimeFromText (t, gateDecayLongestMs); };
    const auto hpf = [] (const char* t)
    { return filterFrequencyFromText (t, highpassLowestHz, highpassHighestHz); };
    const auto lpf = [] (const char* t)
    { return filterFrequencyFromText (t, lowpassLowestHz, lowpassHighestHz); };
    // The expected readings spell out the inverse curve log(80·t + 1) / log(81). Here t is
    // milliseconds over the longest time, or hertz above the lowest over the span. For "12 ms" on
    // attack t is 12/200 = 0.06. For "200" on decay t is 0.1, and log(9)/log(81) is exactly 0.5.
    const struct
    {
        // The case's name, printed on failure, because the value alone doesn't say which text was
        // read.
        const char* what;
        float value;
        float expected;
    } cases[] = {
        { "-INF", thresholdFromText ("-INF"), 0.0f },
        { "-inf dB", thresholdFromText ("-inf dB"), 0.0f },
        { "-100", thresholdFromText ("-100"), 0.0f },
        { "-250 dB", thresholdFromText ("-250 dB"), 0.0f },
        { "-20 dB", thresholdFromText ("-20 dB"), 0.5f },
        { "0", thresholdFromText ("0"), 1.0f },
        { "+12 dB", thresholdFromText ("+12 dB"), 1.0f },
        { "inf", thresholdFromText ("inf"), 1.0f },
        { "threshold empty", thresholdFromText (""), 1.0f }, // 0 dB
        { "threshold nan", thresholdFromText ("nan"), nan },
        { "threshold garbage", thresholdFromText ("loud"), 1.0f },
        { "threshold minus", thresholdFromText ("-"), 1.0f },
        { "12 ms", attack ("12 ms"), std::log (80.0f * 0.06f + 1.0f) / std::log (81.0f) },
        { "12", attack ("12"), std::log (80.0f * 0.06f + 1.0f) / std::log (81.0f) },
        { "200 ms", attack ("200 ms"), 1.0f },
        { "5000 ms", attack ("5000 ms"), 1.0f },
        { "0 ms", attack ("0 ms"), 0.0f },
        { "-5 ms", attack ("-5 ms"), 0.0f }, // no leading unsigned number: 0
        { "attack empty", attack (""), 0.0f },
        { "attack garbage", attack ("ms"), 0.0f },
        { "attack point", attack ("."), 0.0f },
        { "200 (decay)", decay ("200"), 0.5f },
        { "HPF 104 Hz", hpf ("104 Hz"), std::log (80.0f * (99.0f / 995.0f) + 1.0f) / std::log (81.0f) },
        { "HPF 5", hpf ("5"), 0.0f },
        { "HPF 3", hpf ("3"), 0.0f },
        { "HPF 0", hpf ("0"), 0.0f },
        { "HPF 1e9", hpf ("999999999"), 1.0f },
        { "HPF empty", hpf (""), 0.0f },
        { "LPF 2900", lpf ("2900"), std::log (80.0f * 0.1f + 1.0f) / std::log (81.0f) },
        { "LPF 999", lpf ("999"), 0.0f },
        { "LPF 0", lpf ("0 Hz"), 0.0f },
        { "LPF 20000", lpf ("20000"), 1.0f },
        { "LPF 50000", lpf ("50000"), 1.0f },
        { "LPF garbage", lpf ("high"), 0.0f },
    };
    for (const auto& c : cases)
    {
        if (std::isnan (c.expected))
            EXPECT_TRUE (std::isnan (c.value)) << c.what << " gave " << c.value;
        else
            EXPECT_FLOAT_EQ (c.value, c.expected) << c.what;
    }
}

// Every text shown reads back to (nearly) its own value.
TEST (KnobTexts, TextsReadBack)
{
    // All three values lie inside every range, away from the clamped ends. The 2e-3 tolerance
    // absorbs texts rounded to two decimals, whole milliseconds or whole hertz.
    for (double v : { 0.2, 0.45, 0.8 })
    {
        EXPECT_NEAR (thresholdFromText (thresholdToText (v)), v, 2e-3);
        EXPECT_NEAR (gateTimeFromText (gateTimeToText (v, 2000.0), 2000.0), v, 2e-3);
        EXPECT_NEAR (filterFrequencyFromText (filterFrequencyToText (v, 1000.0, 20000.0), 1000.0, 20000.0), v,
                     2e-3);
    }
}

/** Parameters held in a map, as the processor interface would. */
struct FakeParameters
{
    // A different starting value per parameter, so each knob can be seen to have read its own
    // name.
    std::map<juce::String, float> values{ { "gateThr", 0.25f },
                                          { "gateAtt", 0.5f },
                                          { "gateDec", 0.75f },
                                          { "outputHighpass", 0.125f },
                                          { "outputLowpass", 0.875f } };
    // Every call of the setter, in order, so a test can count writes and check their names and
    // values.
    std::vector<std::pair<juce::String, float>> writes;

    // The getter uses map::at, so an unknown name throws instead of giving a value. Both lambdas
    // capture this, so the FakeParameters must outlive every access built from it.
    ParameterAccess access()
    {
        return { [this] (const juce::String& n) { return values.at (n); },
                 [this] (const juce::String& n, float v)
                 {
                     writes.emplace_back (n, v);
                     values[n] = v;
                 } };
    }
};

TEST (KnobSet, GateAndFilterKnobsAreBuiltFromTheirParameters)
{
    FakeParameters params;
    auto gate = createGateKnobs (params.access());
    auto filter = createOutputFilterKnobs (params.access());
    EXPECT_EQ (gate.captions, juce::StringArray ({ "THRESHOLD", "ATTACK", "DECAY" }));
    EXPECT_EQ (filter.captions, juce::StringArray ({ "HPF", "LPF" }));
    EXPECT_EQ (gate.parameterNames, juce::StringArray ({ "gateThr", "gateAtt", "gateDec" }));
    EXPECT_EQ (filter.parameterNames, juce::StringArray ({ "outputHighpass", "outputLowpass" }));
    EXPECT_TRUE (params.writes.empty()); // built without notification

    // The expected texts follow the same curves. Decay at 0.75 gives 81^0.75 = 27, and (27 − 1)/80
    // = 0.325 of 2000 ms is 650 ms. The low-pass is the only inverted knob and double-clicks back
    // to 1, the top of its range. Attack and decay return to 0.1f widened to double, which is
    // compared exactly.
    const struct
    {
        Torvel::Knob* knob;
        const char* name;
        double value;
        double doubleClickValue;
        const char* text;
        bool inverted;
    } cases[] = {
        { gate.knobs[0], "THRESHOLD", 0.25, 0.0, "-32.04 dB", false },
        { gate.knobs[1], "ATTACK", 0.5, (double) 0.1f, "20 ms", false },
        { gate.knobs[2], "DECAY", 0.75, (double) 0.1f, "650 ms", false },
        { filter.knobs[0], "HPF", 0.125, 0.0, "14 Hz", false },
        { filter.knobs[1], "LPF", 0.875, 1.0, "11869 Hz", true },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.knob->getName(), c.name);
        EXPECT_NEAR (c.knob->getValue(), c.value, 1e-6) << c.name;
        EXPECT_TRUE (c.knob->isDoubleClickReturnEnabled()) << c.name;
        EXPECT_EQ (c.knob->getDoubleClickReturnValue(), c.doubleClickValue) << c.name;
        EXPECT_EQ (c.knob->getTextFromValue (c.knob->getValue()), c.text) << c.name;
        EXPECT_EQ (c.knob->getKnobLookAndFeel().inverted, c.inverted) << c.name;
    }

    // A turn writes the knob's value to its parameter, once.
    gate.knobs[1]->setValue (0.3, juce::sendNotificationSync);
    // sendNotificationSync runs the knob's listener before setValue returns, so the write is
    // already recorded. The ASSERT stops the test before an empty vector is indexed.
    ASSERT_EQ (params.writes.size(), 1u);
    EXPECT_EQ (params.writes[0].first, "gateAtt");
    EXPECT_FLOAT_EQ (params.writes[0].second, 0.3f);

    // The refresh follows the parameters without writing them back.
    params.values["outputLowpass"] = 0.5f;
    // Refresh re-reads through a fresh access. The write count staying at one shows that setting a
    // knob from its parameter doesn't call the setter.
    filter.refresh (params.access());
    EXPECT_NEAR (filter.knobs[1]->getValue(), 0.5, 1e-6);
    EXPECT_EQ (params.writes.size(), 1u);
}

// What a user types into the row's text boxes reaches the parameters finite and inside 0..1;
// a text without a number changes nothing.
TEST (KnobSet, TypedTextsNeverGiveAParameterANaNOrAValueOutsideTheRange)
{
    FakeParameters params;
    auto gate = createGateKnobs (params.access());
    auto filter = createOutputFilterKnobs (params.access());
    Knobs gateRow (gate), filterRow (filter);

    // Sets the text of the knob's first Label child, its text box, with a synchronous notification
    // so the knob reads it at once. The comma expression yields true. False means no box was
    // found, and the ASSERT below turns that into a stop.
    const auto typeInto = [] (Torvel::Knob& knob, const juce::String& text)
    {
        for (auto* child : knob.getChildren())
            if (auto* box = dynamic_cast<juce::Label*> (child))
                return box->setText (text, juce::sendNotificationSync), true;
        return false;
    };
    // Worked readings: "12" on attack is 12/200 = 0.06, and log(5.8)/log(81) ≈ 0.4. "500" on the
    // low-pass lies below its 1000 Hz floor and gives 0. An empty threshold reads as 0 dB, the top
    // value 1.
    const struct
    {
        Torvel::Knob* knob;
        const char* text;
        float expected; // NaN: unchanged
    } cases[] = {
        // Texts without digits read as 0; only "nan" leaves the knob alone.
        { gate.knobs[0], "-20", 0.5f }, { gate.knobs[0], "-INF", 0.0f },    { gate.knobs[0], "", 1.0f },
        { gate.knobs[0], "6", 1.0f },   { gate.knobs[0], "nan", NAN },      { gate.knobs[1], "12", 0.4f },
        { gate.knobs[1], "-3", 0.0f },  { gate.knobs[1], "99999", 1.0f },   { gate.knobs[2], "", 0.0f },
        { gate.knobs[2], "0", 0.0f },   { filter.knobs[0], "3", 0.0f },     { filter.knobs[0], "", 0.0f },
        { filter.knobs[0], "-", 0.0f }, { filter.knobs[1], "500", 0.0f },   { filter.knobs[1], "", 0.0f },
        { filter.knobs[1], "0", 0.0f }, { filter.knobs[1], "90000", 1.0f }, { filter.knobs[0], "..", 0.0f },
    };
    for (const auto& c : cases)
    {
        // Taken as float like after, so the unchanged case can be compared exactly.
        const float before = (float) c.knob->getValue();
        // Only writes from this case onward are checked, so earlier cases' writes aren't counted
        // twice.
        const auto writesBefore = params.writes.size();
        ASSERT_TRUE (typeInto (*c.knob, c.text));
        const float after = (float) c.knob->getValue();
        if (std::isnan (c.expected))
            EXPECT_EQ (after, before) << c.knob->getName() << " '" << c.text << "'";
        else
            EXPECT_NEAR (after, c.expected, 0.0005) << c.knob->getName() << " '" << c.text << "'";
        // Each write the typing caused must be finite and within 0..1, whether or not the value
        // changed.
        for (auto i = writesBefore; i < params.writes.size(); ++i)
        {
            const float written = params.writes[i].second;
            EXPECT_TRUE (std::isfinite (written) && written >= 0.0f && written <= 1.0f)
                << c.knob->getName() << " '" << c.text << "' wrote " << written;
        }
        // The box shows the knob's own text again, not what was typed.
        for (auto* child : c.knob->getChildren())
        {
            if (auto* box = dynamic_cast<juce::Label*> (child))
            {
                // Whether the text was taken or not, the box is rewritten from the knob's value.
                // Typing "99999" into attack shows "200 ms".
                EXPECT_EQ (box->getText(), c.knob->getTextFromValue (c.knob->getValue()));
            }
        }
    }
}

TEST (Knobs, RowLaysOutOneLabelledColumnPerKnobAndHandsTheKnobsBack)
{
    FakeParameters params;
    auto gate = createGateKnobs (params.access());
    {
        Knobs row (gate);
        // Three columns of 75 px give the row's width of 225.
        EXPECT_EQ (row.getWidth(), 225);
        EXPECT_EQ (row.getHeight(), 89);
        for (int i = 0; i < 3; ++i)
        {
            auto* knob = gate.knobs[i];
            EXPECT_EQ (knob->getParentComponent(), &row);
            EXPECT_TRUE (knob->isVisible());
            // Each knob is inset 1 px on both sides of its 75 px column (73 wide) and starts at y
            // 20, under its caption.
            EXPECT_EQ (knob->getBounds(), juce::Rectangle<int> (75 * i + 1, 20, 73, 68));
            EXPECT_EQ (knob->getTextBoxPosition(), juce::Slider::TextBoxBelow);
            // Written as a double negative, this checks that the box stays editable, which the
            // typing test relies on.
            EXPECT_FALSE (knob->isTextBoxEditable() == false);
            EXPECT_EQ (knob->getTextBoxWidth(), 60);
            EXPECT_EQ (knob->getTextBoxHeight(), 14);
        }
        // Labels are matched to captions in child order, so the row must add them left to right in
        // the set's order.
        int labels = 0;
        for (auto* child : row.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
            {
                EXPECT_EQ (label->getText(), gate.captions[labels]);
                EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (75 * labels, 0, 75, 14));
                EXPECT_EQ (label->getJustificationType(), juce::Justification::centred);
                ++labels;
            }
        EXPECT_EQ (labels, 3);
    }
    // Once the row is destroyed, the knobs still held by the set have no parent, so the row
    // detached them.
    for (auto* knob : gate.knobs)
        EXPECT_EQ (knob->getParentComponent(), nullptr);

    // A knob that goes first simply leaves the row.
    auto filter = createOutputFilterKnobs (params.access());
    auto row = std::make_unique<Knobs> (filter);
    // After the set's knob list is cleared, the row holds two children, as many as the filter
    // set's captions. The row must still be destroyable after that.
    filter.knobs.clear();
    EXPECT_EQ (row->getNumChildComponents(), 2);
    row.reset();
}

TEST (CaptionStyle, BarAndTextAreasFollowTheHeight)
{
    using namespace Torvel::CaptionStyle;
    // The bar lies 10 px above the bottom edge. The text runs from y 8 to 2 px above the bar, both
    // offset by the bounds' origin. The inset trims both ends of the bar: in the second case, 58
    // wide with inset 14 gives x 19 and width 30. When height runs short the bar is held at y 8
    // and thins to 1, then 0 px, and no size goes below 0.
    const struct
    {
        juce::Rectangle<int> bounds;
        int inset;
        juce::Rectangle<float> bar;
        juce::Rectangle<int> text;
    } cases[] = {
        { { 0, 0, 58, 30 }, 0, { 0, 20, 58, 2 }, { 0, 8, 58, 10 } },
        { { 5, 3, 58, 30 }, 14, { 19, 23, 30, 2 }, { 5, 11, 58, 10 } },
        { { 0, 0, 20, 17 }, 14, { 14, 8, 0, 1 }, { 0, 8, 20, 0 } },
        { { 0, 0, 40, 10 }, 0, { 0, 8, 40, 0 }, { 0, 8, 40, 0 } },
        { { 0, 0, 40, 60 }, 0, { 0, 50, 40, 2 }, { 0, 8, 40, 40 } },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (barArea (c.bounds, c.inset), c.bar) << c.bounds.toString();
        EXPECT_EQ (textArea (c.bounds), c.text) << c.bounds.toString();
    }
    // The on colour is pinned as a literal. The off colour is the grey darkened by 1.0, which
    // halves it: its red is 0xa5 / 2.
    EXPECT_EQ (barColour (true).getARGB(), 0xffed562bu);
    EXPECT_EQ (barColour (false).getARGB(), juce::Colour (0xffa5a4a4).darker (1.0f).getARGB());
    EXPECT_EQ (barColour (false).getRed(), 0xa5 / 2);
}

TEST (Toggle, KebabOnlyWhileOnAndOnlyWithKnobs)
{
    FakeParameters params;
    auto gate = createGateKnobs (params.access());
    // withKnobs gets the gate set. plain gets none, so it makes no kebab button and holds only its
    // main button.
    Toggle withKnobs (&gate);
    Toggle plain;
    withKnobs.setSize (58, 30);
    plain.setSize (58, 30);
    EXPECT_TRUE (withKnobs.hasKnobs());
    EXPECT_FALSE (plain.hasKnobs());
    EXPECT_EQ (plain.getKnobsButton(), nullptr);
    EXPECT_EQ (plain.getNumChildComponents(), 1);

    auto* kebab = withKnobs.getKnobsButton();
    ASSERT_NE (kebab, nullptr);
    // The kebab is a 7 × 28 strip 1 px inside the left edge of the 58 × 30 toggle. The main button
    // still covers the whole toggle.
    EXPECT_EQ (kebab->getBounds(), juce::Rectangle<int> (1, 1, 7, 28));
    EXPECT_EQ (withKnobs.getButton().getBounds(), juce::Rectangle<int> (0, 0, 58, 30));
    EXPECT_TRUE (withKnobs.getButton().getClickingTogglesState());
    EXPECT_FALSE (kebab->isVisible());

    withKnobs.getButton().setToggleState (true, juce::dontSendNotification);
    EXPECT_FALSE (kebab->isVisible()); // the owner asks
    // Visibility changes only here, not with the toggle state: the kebab shows when the button is
    // on and knobs exist. On plain the call must do nothing.
    withKnobs.updateKnobsButton();
    EXPECT_TRUE (kebab->isVisible());
    withKnobs.getButton().setToggleState (false, juce::dontSendNotification);
    withKnobs.updateKnobsButton();
    EXPECT_FALSE (kebab->isVisible());
    plain.updateKnobsButton(); // nothing to show

    // Without a window there is nowhere to hang a box: nothing happens.
    withKnobs.showKnobs();
    EXPECT_EQ (withKnobs.getCallOutBox(), nullptr);
}

// The caption: text centred in y 8..18, bar 2 high at y 20 from x 14 to w − 14, accent while on.
TEST (Toggle, PaintsItsCaptionAndBar)
{
    // At 80 wide with the 14 px inset the bar spans x 14..65. On its row, pixels 13 and 66 stay
    // transparent, as does row 22 under the 2 px bar.
    Toggle toggle;
    toggle.setSize (80, 30);
    toggle.getButton().setButtonText ("GATE");
    for (bool on : { false, true })
    {
        toggle.getButton().setToggleState (on, juce::dontSendNotification);
        // Row 20 is checked against the literal colours and row 21 against barColour, so both the
        // literal and the function are pinned.
        const auto image = guitest::paintComponent (toggle);
        EXPECT_TRUE (guitest::closeColour (
            image.getPixelAt (40, 20), on ? 0xffed562bu : juce::Colour (0xffa5a4a4).darker (1.0f).getARGB()));
        EXPECT_TRUE (
            guitest::closeColour (image.getPixelAt (40, 21), Torvel::CaptionStyle::barColour (on).getARGB()));
        EXPECT_EQ (image.getPixelAt (13, 20).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (66, 20).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (40, 22).getAlpha(), 0);

        // The text is grey, inside the text area, centred.
        auto text = image;
        // Rows 19 to 29 are cleared so the bar isn't measured as text. What is left must fit rows
        // 8..18 and be centred on x 40 within 2 px.
        text.clear ({ 0, 19, 80, 11 });
        const auto painted = guitest::paintedBounds (text, 128);
        EXPECT_GE (painted.getY(), 8);
        EXPECT_LE (painted.getBottom(), 19);
        EXPECT_NEAR (painted.getCentreX(), 40, 2);
        EXPECT_GT (painted.getWidth(), 20);
    }
    // A separate LookAndFeel gives the font for a 30 px button height: 15 high, kerning 0.01,
    // Semibold.
    Toggle::LookAndFeel lf;
    const auto font = lf.getTextButtonFont (toggle.getButton(), 30);
    EXPECT_EQ (font.getHeight(), 15.0f);
    EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.01f);
    EXPECT_EQ (font.getTypefaceStyle(), "Semibold");
}
} // namespace
