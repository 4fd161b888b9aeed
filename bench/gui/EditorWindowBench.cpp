// The editor window on a real processor: opening it and painting it once at 650 and 1300
// pixels, an idle 30 Hz tick (the meter only), a full refresh of every control, and the
// resident memory an open editor adds (the microphone pictures dominate).
#include "gui/editor/DrivemodellerCellaroAudioProcessorEditor.h"
#include "plugin/PluginProcessor.h"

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

void BM_EditorOpenToFirstPaint (benchmark::State& state)
{
    const int side = (int) state.range (0);
    auto& p = processor();
    const double before = residentMegabytes();
    double withEditor = before;
    for (auto _ : state)
    {
        p.setEditorScale ((float) side / 650.0f);
        DrivemodellerCellaroAudioProcessorEditor editor (p, p);
        juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelData());
        withEditor = residentMegabytes();
    }
    state.counters["side"] = side;
    state.counters["resident_MB_with_editor"] = withEditor;
    state.counters["resident_MB_added"] = withEditor - before;
}
BENCHMARK (BM_EditorOpenToFirstPaint)->Arg (650)->Arg (1300)->Unit (benchmark::kMillisecond)->Iterations (10);

// The first editor of a session: every picture decoded, none in the image cache yet.
void BM_EditorColdOpenToFirstPaint (benchmark::State& state)
{
    const int side = (int) state.range (0);
    auto& p = processor();
    for (auto _ : state)
    {
        state.PauseTiming();
        juce::ImageCache::releaseUnusedImages();
        state.ResumeTiming();
        p.setEditorScale ((float) side / 650.0f);
        DrivemodellerCellaroAudioProcessorEditor editor (p, p);
        juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelData());
    }
}
BENCHMARK (BM_EditorColdOpenToFirstPaint)
    ->Arg (650)
    ->Arg (1300)
    ->Unit (benchmark::kMillisecond)
    ->Iterations (5);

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
