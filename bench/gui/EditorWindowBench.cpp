// The editor window on a real processor: opening it and painting it once at 650 and 1300
// pixels, an idle 30 Hz tick (the meter only), a full refresh of every control, and the
// resident memory an open editor adds (the microphone pictures dominate).
#include "gui/editor/DrivemodellerCellaroAudioProcessorEditor.h"
#include "plugin/PluginProcessor.h"
#include "resources/Artwork.h"
#include "tools/desktop/MessagePump.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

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

/** Lets the background decodes finish and reach the editor (as a host's message loop does). */
void waitForPadPictures (const DrivemodellerCellaroAudioProcessorEditor& editor)
{
    desktop::runUntil ([&] { return editor.arePadPicturesShown(); }, 60000);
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
        waitForPadPictures (*editor);
        withEditor = residentMegabytes();
        editor.reset();
        state.ResumeTiming();
    }
    state.counters["resident_MB_with_editor"] = withEditor;
    state.counters["resident_MB_added"] = withEditor - before;
}
BENCHMARK (BM_EditorOpenToFirstPaint)->Arg (650)->Arg (1300)->Unit (benchmark::kMillisecond)->Iterations (10);

// The first editor of a session: no picture in the image cache yet. The first paint comes
// before the microphone pictures, which are decoded in the background.
void BM_EditorColdOpenToFirstPaint (benchmark::State& state)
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
        waitForPadPictures (*editor);
        editor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_EditorColdOpenToFirstPaint)
    ->Arg (650)
    ->Arg (1300)
    ->Unit (benchmark::kMillisecond)
    ->Iterations (5);

// The same until both pads show their microphones (wall-clock time: the decoding runs on two
// background threads at once).
void BM_EditorColdOpenUntilPadsShown (benchmark::State& state)
{
    auto& p = processor();
    for (auto _ : state)
    {
        state.PauseTiming();
        juce::ImageCache::releaseUnusedImages();
        state.ResumeTiming();
        auto editor = openAndPaint (p, 650);
        waitForPadPictures (*editor);
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_EditorColdOpenUntilPadsShown)->Unit (benchmark::kMillisecond)->Iterations (3)->UseRealTime();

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
        waitForPadPictures (*editor);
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
