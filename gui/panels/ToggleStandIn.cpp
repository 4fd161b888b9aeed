#include "gui/panels/ToggleStandIn.h"

#include "gui/common/EditorConstants.h"
#include "plugin/EditorInterface.h"

#include <cmath>

namespace Torvel::Panel
{
namespace
{
    namespace ed = shared::editor;

    /** A row of captioned knobs, as the call-out box shows them; it only displays the knobs. */
    class KnobRow : public juce::Component
    {
    public:
        explicit KnobRow (KnobSetStandIn& set)
            : knobSet (set)
        {
            // Captions are indexed in step with the knobs, so the set must have at least as many
            // captions as knobs. The row is 75 px wide per knob, so two knobs give a 150 by 89
            // row.
            for (size_t i = 0; i < set.knobs.size(); ++i)
            {
                auto* label = captions.add (new juce::Label ({}, set.captions[(int) i]));
                label->setJustificationType (juce::Justification::centred);
                addAndMakeVisible (label);
                addAndMakeVisible (*set.knobs[i]);
            }
            setSize (columnWidth * (int) set.knobs.size(), rowHeight);
        }

        ~KnobRow() override
        {
            // The knobs belong to the bar (which may already be gone): let go of them unread.
            removeAllChildren();
        }

        void resized() override
        {
            for (size_t i = 0; i < knobSet.knobs.size(); ++i)
            {
                // Each column puts its caption in the top 14 px and leaves a 5 px gap. The knob
                // takes the rest, reduced by 1 on every side: 75 by 70 becomes 73 by 68.
                auto column = juce::Rectangle<int> ((int) i * columnWidth, 0, columnWidth, rowHeight);
                captions[(int) i]->setBounds (column.removeFromTop (14));
                column.removeFromTop (5);
                knobSet.knobs[i]->setBounds (column.reduced (1));
            }
        }

        static constexpr int columnWidth = 75;
        static constexpr int rowHeight = 89;

    private:
        KnobSetStandIn& knobSet;
        juce::OwnedArray<juce::Label> captions;
    };

    std::unique_ptr<Torvel::Knob> makeParameterKnob (EditorInterface& processor, const char* name,
                                                     std::function<juce::String (double)> toText)
    {
        auto knob = std::make_unique<Torvel::Knob>();
        knob->setName (name);
        // The parameter index is looked up once by name. The change handler captures that index
        // and a raw pointer to its own knob, which lives exactly as long as the handler does.
        const int index = processor.findParameter (name);
        knob->setValue (processor.getParameterValue (index), juce::dontSendNotification);
        knob->setTextBoxStyle (juce::Slider::TextBoxBelow, false, 60, 14);
        knob->textFromValueFunction = std::move (toText);
        knob->onValueChange = [&processor, index, k = knob.get()]
        { processor.setParameterValue (index, (float) k->getValue()); };
        return knob;
    }

    // (81^v - 1) / 80 is 0 at v 0 and 1 at v 1, so frequencies spread exponentially. At v 0.5 it
    // is (9 - 1) / 80 = 0.1, so the LPF range gives 1000 + 19000 * 0.1 = "2900 Hz".
    juce::String frequencyText (double v, double low, double high)
    {
        return juce::String (juce::roundToInt (low + (high - low) * (std::pow (81.0, v) - 1.0) / 80.0))
               + " Hz";
    }
} // namespace

KnobSetStandIn createOutputFilterKnobsStandIn (EditorInterface& processor)
{
    KnobSetStandIn set;
    set.knobs.push_back (makeParameterKnob (processor, "outputHighpass",
                                            [] (double v) { return frequencyText (v, 5.0, 1000.0); }));
    set.knobs.push_back (makeParameterKnob (processor, "outputLowpass",
                                            [] (double v) { return frequencyText (v, 1000.0, 20000.0); }));
    set.captions = { "HPF", "LPF" };
    return set;
}

juce::String levelText (double value)
{
    // Example: v 0.25 gives gain 0.5, which is about -6.02 dB, shown as "-6.02 dB". Zero gain, or
    // anything at or below -100 dB, shows "-INF".
    const float gain = 2.0f * (float) value;
    const float dB = gain > 0.0f ? juce::jmax (-100.0f, 20.0f * std::log10 (gain)) : -100.0f;
    if (dB <= -100.0f)
        return "-INF";
    return (dB >= 0.0f ? "+" : "") + juce::String (dB, 2) + " dB";
}

void drawCaption (juce::Graphics& g, int width, int height, const juce::String& text, bool active)
{
    // b is the height above a 16 px band, and t is the bar's thickness: at most 2, and thinner
    // when b is smaller. With height 30, width 60 and text 40 px wide, b = 14, t = 2 and d = 10,
    // so the bar is at x 11, y 20, 38 wide and 2 high, and the text gets y 8 and height 10.
    const int b = juce::jmax (0, height - 16);
    const int t = juce::jmin (b, 2);
    const auto font = Torvel::LookAndFeel::getDefaultFont();
    const int d = (juce::jmax (0, width) - font.getStringWidth (text)) / 2;
    g.setColour (active ? ed::themeAccent.colour() : ed::themeGrey.colour().darker (1.0f));
    g.fillRoundedRectangle ((float) (d + 1), (float) (8 + b - t), (float) juce::jmax (0, width - 2 * (d + 1)),
                            (float) t, 0.1f);
    g.setColour (ed::textGrey);
    g.setFont (font);
    g.drawText (text, 0, 8, width, (b - t) - juce::jmin (b - t, 2), juce::Justification::centred, true);
}

juce::Font ToggleStandIn::LookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return getDefaultFont();
}

void ToggleStandIn::LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    drawCaption (g, b.getWidth(), b.getHeight(), b.getButtonText(), b.getToggleState());
}

ToggleStandIn::ToggleStandIn (KnobSetStandIn* set, bool hasKnobs)
    : knobSet (set)
{
    // The kebab is added hidden (addChildComponent); it only appears through updateKnobsButton
    // once the toggle is on.
    button.setClickingTogglesState (true);
    button.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (button);
    if (hasKnobs && set != nullptr)
    {
        knobsButton = std::make_unique<Torvel::Button::Kebab>();
        knobsButton->onClick = [this] { showKnobs(); };
        addChildComponent (*knobsButton);
    }
}

ToggleStandIn::~ToggleStandIn()
{
    // lookAndFeel is declared after button, so it is destroyed first. Clearing the button's
    // pointer here keeps the button from referring to it.
    button.setLookAndFeel (nullptr);
}

void ToggleStandIn::updateKnobsButton()
{
    if (knobsButton != nullptr)
        knobsButton->setVisible (button.getToggleState());
}

void ToggleStandIn::showKnobs()
{
    if (knobSet == nullptr || getParentComponent() == nullptr)
        return;
    // The row is scaled by the parent's approximate scale factor so the knobs match the editor's
    // scaling. The call-out box takes ownership of the row.
    auto row = std::make_unique<KnobRow> (*knobSet);
    row->setBufferedToImage (true);
    row->setTransform (juce::AffineTransform::scale (
        juce::Component::getApproximateScaleFactorForComponent (getParentComponent())));
    auto* parent = getParentComponent();
    // The toggle's bounds are mapped through the parent's transform, and y is moved to the
    // parent's top so the box is anchored at the bar.
    auto area = getBounds().transformedBy (parent->getTransform()).withY (parent->getY());
    juce::CallOutBox::launchAsynchronously (std::move (row), area, getTopLevelComponent());
}

void ToggleStandIn::resized()
{
    button.setBounds (getLocalBounds());
    // The kebab lies over the button's left 9 px, inset by 1.
    if (knobsButton != nullptr)
        knobsButton->setBounds (getLocalBounds().removeFromLeft (kebabWidth).reduced (1));
}
} // namespace Torvel::Panel
