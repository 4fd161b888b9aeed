// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's pictures: the time to draw and encode pictures of each kind (and the whole set,
// as the build does it, on one core), the embedded bytes (counters of BM_EmbeddedBytes), and the
// time to paint the decoded 1300 x 1300 background into the editor at 650 (1x) and 1300 (2x)
// pixels, drawn as the editor draws it: into its 650-unit bounds under the editor's scale.
#include "ArtworkCatalogue.h"
#include "resources/Artwork.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

namespace L = ArtworkLayout;

namespace
{
void DrawAndEncode (benchmark::State& state)
{
    const auto index = (int) state.range (0);
    const auto entries = artworkCatalogue();
    const auto& entry = entries[(size_t) (index < 0 ? L::pictureCount : index)];
    size_t bytes = 0;
    for (auto _ : state)
    {
        const auto drawn = entry.paint (entry.layout);
        bytes = PngEncoder::encode (drawn, entry.format).bytes.size();
        benchmark::DoNotOptimize (bytes);
    }
    state.SetLabel (entry.fileName);
    state.counters["bytes"] = (double) bytes;
}
// Gain knob, type switch, EQ fader, background, the largest and the smallest microphone
// picture, logo strip.
BENCHMARK (DrawAndEncode)
    ->Arg (L::gainKnob)
    ->Arg (L::typeSwitchOn)
    ->Arg (L::eqSlider80)
    ->Arg (L::background)
    ->Arg (31)
    ->Arg (30)
    ->Arg (-1)
    ->Unit (benchmark::kMillisecond);

void GenerateAll (benchmark::State& state)
{
    size_t bytes = 0;
    for (auto _ : state)
    {
        bytes = 0;
        for (const auto& entry : artworkCatalogue())
            bytes += PngEncoder::encode (entry.paint (entry.layout), entry.format).bytes.size();
    }
    state.counters["bytes"] = (double) bytes;
}
BENCHMARK (GenerateAll)->Iterations (1)->Unit (benchmark::kSecond);

void EmbeddedBytes (benchmark::State& state)
{
    size_t total = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize (total = Artwork::totalBytes());
    size_t panel = 0, microphones = 0;
    for (int index = 0; index < Artwork::pictureCount; ++index)
        (index >= L::firstMicrophone ? microphones : panel) += Artwork::picture (index).size;
    state.counters["total"] = (double) total;
    state.counters["background"] = (double) Artwork::picture (L::background).size;
    state.counters["panel"] = (double) panel;
    state.counters["microphones"] = (double) microphones;
    state.counters["logo"] = (double) Artwork::logoStrip().size;
}
BENCHMARK (EmbeddedBytes);

void PaintBackground (benchmark::State& state)
{
    const auto blob = Artwork::picture (L::background);
    const auto background = juce::ImageFileFormat::loadFrom (blob.data, blob.size);
    const auto size = (int) state.range (0);
    const auto scale = (float) size / 650.0f;
    juce::Image target (juce::Image::RGB, size, size, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (target);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.drawImage (background, { 0.0f, 0.0f, 650.0f, 650.0f }, juce::RectanglePlacement::centred);
    }
    state.SetLabel (size == 650 ? "1x" : "2x");
}
BENCHMARK (PaintBackground)->Arg (650)->Arg (1300)->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    if (!PaintKit::loadFonts (juce::File (CELLARO_OPEN_SANS_DIR)))
        return 1;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PaintKit::unloadFonts();
    return 0;
}
