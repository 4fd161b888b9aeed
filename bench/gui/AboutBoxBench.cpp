// SPDX-License-Identifier: GPL-3.0-or-later
// The About box: how long opening it takes (building the content, decoding the logo strip,
// the first paint) and how much of a core it takes while it stays open (the logo plays at 24
// frames a second, the credits scroll 12 times a second). The second needs an X desktop: run
// it through scripts/with-desktop.
#include "gui/about/AboutContent.h"
#include "gui/about/AboutDialogWindow.h"
#include "tools/desktop/MessagePump.h"
#include "tools/desktop/ScreenCapture.h"
#include "tools/desktop/WindowSettle.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <sys/resource.h>

namespace juce
{
// The framework's own step of its blocking message loop (what runDispatchLoop repeats): waits
// for the next event or message and handles it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
/** Runs the message loop the way an application's or a host's blocking loop does (sleeping
    until something happens), for the given time. The test pump polls every millisecond, which
    would swamp what is measured here. */
void runBlockingLoopFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    juce::Timer::callAfterDelay (milliseconds, [] {}); // wakes the loop at the end
    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
}

double processCpuSeconds()
{
    rusage usage{};
    getrusage (RUSAGE_SELF, &usage);
    const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec * 1e-6; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}

// Building the content and painting it once into an image, as the first frame on the screen.
// Cold: the logo strip is decoded again each time (the first opening in a session); warm: it
// comes from the image cache (every later opening).
void BM_AboutOpenAndFirstPaint (benchmark::State& state)
{
    const float scale = (float) state.range (0);
    const bool cold = state.range (1) != 0;
    for (auto _ : state)
    {
        if (cold)
            juce::ImageCache::releaseUnusedImages();
        Torvel::About::Content content (nullptr, scale);
        juce::Image image (juce::Image::ARGB, content.getWidth(), content.getHeight(), true);
        juce::Graphics g (image);
        content.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelData());
    }
    state.SetLabel (juce::String (cold ? "cold" : "warm").toStdString() + ", scale "
                    + std::to_string ((int) scale));
}
BENCHMARK (BM_AboutOpenAndFirstPaint)
    ->Args ({ 1, 1 })
    ->Args ({ 1, 0 })
    ->Args ({ 2, 1 })
    ->Args ({ 2, 0 })
    ->Unit (benchmark::kMillisecond);

// One second of animation, painted as the window repaints it: 24 logo frames and 12 credit
// steps, each repainting its own area of the content.
void BM_AboutAnimationSecond (benchmark::State& state)
{
    const float scale = (float) state.range (0);
    Torvel::About::Content content (nullptr, scale);
    content.stopAnimations();
    juce::Image image (juce::Image::ARGB, content.getWidth(), content.getHeight(), true);
    const auto logoArea = content.getArea (Torvel::About::Content::logoArea);
    const auto creditsArea = content.getArea (Torvel::About::Content::creditsArea);
    for (auto _ : state)
    {
        for (int tick = 0; tick < 24; ++tick)
        {
            content.getLogo().timerCallback();
            juce::Graphics g (image);
            g.reduceClipRegion (logoArea);
            content.paintEntireComponent (g, false);
            if (tick % 2 == 0)
            {
                content.getCredits().timerCallback();
                juce::Graphics g2 (image);
                g2.reduceClipRegion (creditsArea);
                content.paintEntireComponent (g2, false);
            }
        }
        benchmark::DoNotOptimize (image.getPixelData());
    }
    // Time per animated second over one second: the share of a core the painting takes.
    state.counters["core_share"] = benchmark::Counter (
        (double) state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_AboutAnimationSecond)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

// The real window on the X desktop, open for twelve seconds under a blocking message loop: the
// process's CPU time over the wall time is the share of a core the open box takes (painting,
// X traffic, timers). Scale 0 is the editor window alone, the baseline to subtract.
void BM_AboutOpenWindowCpu (benchmark::State& state)
{
    if (!desktop::hasDisplay())
    {
        state.SkipWithError ("no X display: run through scripts/with-desktop");
        return;
    }
    const float scale = (float) state.range (0);
    double share = 0.0;
    for (auto _ : state)
    {
        juce::Component editor;
        editor.setSize (650, 650);
        juce::DocumentWindow window ("Editor", juce::Colours::black, 0, true);
        window.setUsingNativeTitleBar (true);
        window.setContentNonOwned (&editor, true);
        window.setTopLeftPosition (400, 300);
        if (!desktop::showAndSettle (window, editor))
        {
            state.SkipWithError ("the editor window did not appear");
            return;
        }
        // Scale 0 measures the editor window alone: what the process takes without the box.
        juce::Component::SafePointer<juce::Component> about (
            scale > 0.0f ? Torvel::About::showAboutDialog (&editor, scale) : nullptr);
        desktop::runFor (500); // opened and settled
        const double cpuBefore = processCpuSeconds();
        const auto wallBefore = juce::Time::getMillisecondCounterHiRes();
        runBlockingLoopFor (12000); // a whole cycle of the logo: play, hold, play back
        const double cpu = processCpuSeconds() - cpuBefore;
        const double wall = (juce::Time::getMillisecondCounterHiRes() - wallBefore) * 0.001;
        share = cpu / wall;
        delete about.getComponent();
        window.clearContentComponent();
    }
    state.counters["core_percent"] = share * 100.0;
}
BENCHMARK (BM_AboutOpenWindowCpu)->Arg (0)->Arg (1)->Arg (2)->Iterations (1)->Unit (benchmark::kMillisecond);
} // namespace
