// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window on a real processor: opening it and painting it once at 650 and 1300
// pixels (the microphones included: a pad decodes the one frame it draws), an idle 30 Hz tick
// (the meter only), a full refresh of every control, and the resident memory an open editor
// adds, also after every microphone has been shown.
#include "gui/editor/DrivemodellerCellaroAudioProcessorEditor.h"
#include "plugin/PluginProcessor.h"
#include "resources/Artwork.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <fstream>

namespace
{
double residentMegabytes()
{
    std::ifstream statm ("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return (double) resident * (double) sysconf (_SC_PAGESIZE) / (1024.0 * 1024.0);
}

std::unique_ptr<DrivemodellerCellaroAudioProcessor> sharedProcessor; // made and freed while JUCE is up

DrivemodellerCellaroAudioProcessor& processor()
{
    return *sharedProcessor;
}

std::unique_ptr<DrivemodellerCellaroAudioProcessorEditor> openAndPaint (DrivemodellerCellaroAudioProcessor& p,
                                                                        int side)
{
    p.setEditorScale ((float) side / 650.0f);
    auto editor = std::make_unique<DrivemodellerCellaroAudioProcessorEditor> (p, p);
    juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    juce::Graphics g (image);
    editor->paintEntireComponent (g, true);
    benchmark::DoNotOptimize (image.getPixelData());
    return editor;
}

/** Both pads have drawn their microphones. */
bool padsDrawn (DrivemodellerCellaroAudioProcessorEditor& editor)
{
    return editor.getPad (true).getFrames().getNumDecodedFrames() > 0
           && editor.getPad (false).getFrames().getNumDecodedFrames() > 0;
}

// Opening and painting once with the pictures in the image cache (every editor after the
// session's first), and the resident memory the open editor adds.
void BM_EditorOpenToFirstPaint (benchmark::State& state)
{
    const int side = (int) state.range (0);
    auto& p = processor();
    const double before = residentMegabytes();
    double withEditor = before;
    for (auto _ : state)
    {
        auto editor = openAndPaint (p, side);
        state.PauseTiming();
        if (!padsDrawn (*editor))
            state.SkipWithError ("the first paint did not draw both microphones");
        withEditor = residentMegabytes();
        editor.reset();
        state.ResumeTiming();
    }
    state.counters["resident_MB_with_editor"] = withEditor;
    state.counters["resident_MB_added"] = withEditor - before;
}
BENCHMARK (BM_EditorOpenToFirstPaint)->Arg (650)->Arg (1300)->Unit (benchmark::kMillisecond)->Iterations (10);

// The first editor of a session, no picture in the image cache yet, from its construction to
// its first paint, which draws both microphones.
void BM_EditorColdOpenUntilPadsShown (benchmark::State& state)
{
    const int side = (int) state.range (0);
    auto& p = processor();
    for (auto _ : state)
    {
        state.PauseTiming();
        juce::ImageCache::releaseUnusedImages();
        state.ResumeTiming();
        auto editor = openAndPaint (p, side);
        state.PauseTiming();
        if (!padsDrawn (*editor))
            state.SkipWithError ("the first paint did not draw both microphones");
        editor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_EditorColdOpenUntilPadsShown)
    ->Arg (650)
    ->Arg (1300)
    ->Unit (benchmark::kMillisecond)
    ->Iterations (5)
    ->UseRealTime();

// Every microphone on both sides, straight and angled, shown and painted at 1300 pixels: the
// time of one switch and the resident size once all have been shown.
void BM_EditorCycleMicrophones (benchmark::State& state)
{
    auto& p = processor();
    p.setEditorScale (2.0f);
    DrivemodellerCellaroAudioProcessorEditor editor (p, p);
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    const double before = residentMegabytes();
    double peak = before;
    int switches = 0;
    for (auto _ : state)
        for (bool sideA : { true, false })
            for (bool angled : { false, true })
                for (int type = 1; type <= 9; ++type)
                {
                    editor.setMicPadImage (type, angled, sideA);
                    juce::Graphics g (image);
                    editor.paintEntireComponent (g, true);
                    peak = std::max (peak, residentMegabytes());
                    ++switches;
                }
    state.SetItemsProcessed (switches);
    state.counters["resident_MB_before"] = before;
    state.counters["resident_MB_peak"] = peak;
    state.counters["resident_MB_after"] = residentMegabytes();
}
BENCHMARK (BM_EditorCycleMicrophones)->Unit (benchmark::kMillisecond)->Iterations (2);

// Opening and closing over and over: the resident size after the first ten and after all
// hundred cycles should stay the same (nothing piles up).
void BM_EditorOpenCloseCycles (benchmark::State& state)
{
    auto& p = processor();
    int cycle = 0;
    double afterTen = 0.0, last = 0.0;
    for (auto _ : state)
    {
        auto editor = openAndPaint (p, 1300);
        editor.reset();
        last = residentMegabytes();
        if (++cycle == 10)
            afterTen = last;
    }
    state.counters["resident_MB_after_10"] = afterTen;
    state.counters["resident_MB_after_100"] = last;
}
BENCHMARK (BM_EditorOpenCloseCycles)->Unit (benchmark::kMillisecond)->Iterations (100);

void BM_EditorIdleTick (benchmark::State& state)
{
    auto& p = processor();
    DrivemodellerCellaroAudioProcessorEditor editor (p, p);
    p.getChangeFlags().clearAll();
    for (auto _ : state)
        editor.timerCallback();
    // At 30 ticks a second, the share of one core is 30 × the time of a tick.
}
BENCHMARK (BM_EditorIdleTick)->Unit (benchmark::kMicrosecond);

void BM_EditorFullRefresh (benchmark::State& state)
{
    auto& p = processor();
    DrivemodellerCellaroAudioProcessorEditor editor (p, p);
    for (auto _ : state)
    {
        ChangeFlags::raise (p.getChangeFlags().refreshAll);
        editor.timerCallback();
    }
}
BENCHMARK (BM_EditorFullRefresh)->Unit (benchmark::kMicrosecond);
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    sharedProcessor = std::make_unique<DrivemodellerCellaroAudioProcessor>();
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sharedProcessor.reset();
    return 0;
}
