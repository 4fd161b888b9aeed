// SPDX-License-Identifier: GPL-3.0-or-later
// The cabinet section's full refresh (what the editor's timer does when the processor raises
// refreshAll) with and without painting, and the impulse list's folder listing.
#include "gui/panels/CabinetPanel.h"
#include "gui/panels/ImpulseList.h"
#include "tools/desktop/FakeEditorInterface.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

namespace
{
/** Alternates every cabinet value between two settings, so each refresh has work to do. */
void flip (desktop::FakeEditorInterface& p, bool second)
{
    p.set (HostIndex::cabOnA, 1.0f);
    p.set (HostIndex::cabOnB, second ? 0.0f : 1.0f);
    p.set (HostIndex::micPhaseOnA, second ? 1.0f : 0.0f);
    p.set (HostIndex::micAngledOnB, second ? 1.0f : 0.0f);
    for (int index : { HostIndex::micVolumeA, HostIndex::micPanningA, HostIndex::micVolumeB,
                       HostIndex::micPanningB, HostIndex::micMixAB })
        p.set (index, second ? 0.25f : 0.75f);
    for (int index : { HostIndex::cabTypeA, HostIndex::cabTypeB, HostIndex::micTypeA, HostIndex::micTypeB })
        p.set (index, p.getChoiceParameter (index)->convertTo0to1 (second ? 3.0f : 1.0f));
}

void BM_CabinetPanelRefresh (benchmark::State& state)
{
    desktop::FakeEditorInterface p;
    p.set (HostIndex::stereoCabIrOn, 1.0f);
    Torvel::Panel::Cabinet panel (p);
    panel.setBounds (0, 0, 588, 90);
    bool second = false;
    for (auto _ : state)
    {
        flip (p, second = !second);
        panel.refreshFromProcessor();
    }
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);
}
BENCHMARK (BM_CabinetPanelRefresh)->Unit (benchmark::kMicrosecond);

// The refresh followed by painting the whole section at the editor's scale (1: 650 pixels,
// 2: 1300 pixels) on JUCE's software renderer.
void BM_CabinetPanelRefreshAndPaint (benchmark::State& state)
{
    const float scale = (float) state.range (0);
    desktop::FakeEditorInterface p;
    p.set (HostIndex::stereoCabIrOn, 1.0f);
    Torvel::Panel::Cabinet panel (p);
    panel.setBounds (0, 0, 588, 90);
    juce::Image image (juce::Image::ARGB, juce::roundToInt (588 * scale), juce::roundToInt (90 * scale),
                       true);
    bool second = false;
    for (auto _ : state)
    {
        flip (p, second = !second);
        panel.refreshFromProcessor();
        juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        panel.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelData());
    }
}
BENCHMARK (BM_CabinetPanelRefreshAndPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

// Showing a path: listing its folder (range(0) WAV files) into the list.
void BM_ImpulseListShowPath (benchmark::State& state)
{
    const auto folder = juce::File::createTempFile ("bench-impulses");
    folder.createDirectory();
    for (int i = 0; i < state.range (0); ++i)
        folder.getChildFile ("Room " + juce::String (i) + ".wav").create();
    desktop::FakeEditorInterface p;
    Torvel::List::Impulse list (p);
    list.setBounds (0, 0, 200, 30);
    const auto path = folder.getChildFile ("Room 1.wav").getFullPathName();
    for (auto _ : state)
        list.showImpulsePath (path);
    folder.deleteRecursively();
}
BENCHMARK (BM_ImpulseListShowPath)->Arg (20)->Arg (1000)->Unit (benchmark::kMicrosecond);
} // namespace
