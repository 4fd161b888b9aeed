// SPDX-License-Identifier: GPL-3.0-or-later
// Paint times of the editor's library on JUCE's software renderer, as the editor paints at
// scale 1 (650 pixels) and scale 2 (1300 pixels): icon buttons, the background and controls.
#include "gui/controls/Knob.h"
#include "gui/controls/Meter.h"
#include "gui/controls/TorvelKnobFamily.h"
#include "gui/controls/TorvelMicSliderJ5.h"
#include "gui/icons/IconButtons.h"
#include "gui/icons/IconDocuments.h"
#include "gui/icons/SvgHelpers.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

namespace
{
// The shape family's largest document: the crossed-out eye (about 1.1 kB).
const char* const largestShapeDocument = Torvel::Icons::cabNormalOff;

// Paints a 26-pixel ShowHide button (on the cabinet section's colours) over and over at the
// benchmark's scale, with the given drawing.
template <typename Draw>
void paintShapeButton (benchmark::State& state, Draw draw)
{
    const float scale = (float) state.range (0);
    Torvel::Button::ShowHide button;
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffd9d9d9));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff3d3d3d));
    button.setSize (26, 26);
    juce::Image image (juce::Image::ARGB, juce::roundToInt (26 * scale), juce::roundToInt (26 * scale), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        draw (g, button);
        benchmark::DoNotOptimize (image.getPixelData());
    }
}

// Parsing and fitting the document on every paint, the way the shape family was first drawn.
void BM_ShapeButtonPaintParsing (benchmark::State& state)
{
    paintShapeButton (state,
                      [] (juce::Graphics& g, juce::Button& button)
                      {
                          Torvel::drawSvgIcon (g, false, false, button, largestShapeDocument,
                                               Torvel::svgFillNonZero, juce::PathStrokeType (1.2f), 3,
                                               Torvel::SvgColourRule::byToggle);
                      });
}
BENCHMARK (BM_ShapeButtonPaintParsing)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

// The button as built: the fitted path comes from its cache.
void BM_ShapeButtonPaintCached (benchmark::State& state)
{
    paintShapeButton (state, [] (juce::Graphics& g, juce::Button& button)
                      { button.paintEntireComponent (g, false); });
}
BENCHMARK (BM_ShapeButtonPaintCached)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

// The parse and fit alone.
void BM_ShapeDocumentParse (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (Torvel::createPathFromSvg (largestShapeDocument, { 3, 3, 20, 20 }));
}
BENCHMARK (BM_ShapeDocumentParse)->Unit (benchmark::kMicrosecond);

// The editor's background: a 1300 x 1300 picture in an image component, scaled with the window.
// This stand-in has the picture's size and a busy texture; the generated background from the
// artwork library takes its place when that library is linked in (backgroundPicture below).
juce::Image backgroundPicture()
{
    juce::Image picture (juce::Image::RGB, 1300, 1300, false);
    juce::Random random (1300);
    juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < 1300; ++y)
        for (int x = 0; x < 1300; ++x)
            pixels.setPixelColour (x, y,
                                   juce::Colour::fromHSV ((float) (x ^ y) / 2048.0f, 0.4f,
                                                          0.2f + 0.3f * random.nextFloat(), 1.0f));
    return picture;
}

void BM_BackgroundPaint (benchmark::State& state)
{
    const float scale = (float) state.range (0);
    static const juce::Image picture = backgroundPicture();
    juce::ImageComponent background;
    background.setImage (picture);
    background.setBounds (0, -10, 650, 650);
    const int size = juce::roundToInt (650 * scale);
    juce::Image window (juce::Image::RGB, size, size, true);
    for (auto _ : state)
    {
        juce::Graphics g (window);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.setOrigin (background.getPosition());
        background.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (window.getPixelData());
    }
}
BENCHMARK (BM_BackgroundPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

// A filmstrip of the given frame size and count, with something in every frame to copy.
juce::Image filmstrip (int width, int frameHeight, int frames)
{
    juce::Image strip (juce::Image::ARGB, width, frameHeight * frames, true);
    juce::Graphics g (strip);
    for (int k = 0; k < frames; ++k)
    {
        g.setColour (juce::Colour::fromHSV ((float) k / (float) frames, 0.5f, 0.8f, 1.0f));
        g.fillEllipse (juce::Rectangle<int> (0, k * frameHeight, width, frameHeight).reduced (4).toFloat());
    }
    return strip;
}

// Paints a component over and over at the editor scale times an extra factor (the amplifier
// section and the pads are drawn at half their pictures' size).
void paintControl (benchmark::State& state, juce::Component& control, float extraScale)
{
    const float scale = (float) state.range (0) * extraScale;
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) control.getWidth() * scale) + 1,
                       juce::roundToInt ((float) control.getHeight() * scale) + 1, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        control.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelData());
    }
}

// A gain knob: one 66 x 70 frame of a 101-frame strip, copied scaled.
void BM_FilmstripKnobPaint (benchmark::State& state)
{
    TorvelKnob10 knob ("ampGainKnob_");
    knob.setImage (filmstrip (66, 70, 101), 101);
    knob.setSize (66, 70);
    knob.setValue (0.37, juce::dontSendNotification);
    paintControl (state, knob, 0.5f);
}
BENCHMARK (BM_FilmstripKnobPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

// A microphone pad: one 650 x 444 frame of a 33-frame strip.
void BM_MicPadPaint (benchmark::State& state)
{
    TorvelMicSliderJ5 pad ("micAxisDistancePadA_");
    pad.setImage (filmstrip (650, 444, 33), 33);
    pad.setSize (650, 490);
    pad.setHandleSize (110, 225);
    pad.setDragArea (65, 128, 475, 250);
    pad.setValueY (0.4f, juce::dontSendNotification);
    paintControl (state, pad, 0.5f);
}
BENCHMARK (BM_MicPadPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

// The input meter: its drawable of up to eleven paths is built on every paint.
void BM_MeterPaint (benchmark::State& state)
{
    Torvel::Meter meter;
    meter.setSize (58, 30);
    meter.setLevel (0.75f);
    paintControl (state, meter, 1.0f);
}
BENCHMARK (BM_MeterPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

// A knob of the gate and filter pop-ups: ring, body and pointer drawn as paths.
void BM_VectorKnobPaint (benchmark::State& state)
{
    Torvel::Knob knob;
    knob.setSize (73, 68);
    knob.setValue (0.6, juce::dontSendNotification);
    paintControl (state, knob, 1.0f);
}
BENCHMARK (BM_VectorKnobPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
} // namespace
