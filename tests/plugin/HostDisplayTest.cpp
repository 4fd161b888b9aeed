// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <functional>

// After a restored state, a preset or an A/B switch the host shows other program names and
// values: it is told so, once, and is not told of a latency change that did not happen (a
// host may restart processing for one).
namespace
{
// Records the details of every processor-wide change announcement in arrival order. Per-parameter
// callbacks are ignored, so only announcements of the whole processor are counted.
struct ChangeRecorder : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        calls.push_back (details);
    }
    // One entry per audioProcessorChanged call, including calls that carry none of the flags the
    // test checks.
    std::vector<juce::AudioProcessorListener::ChangeDetails> calls;
};

// Each case gives a label, used both in failure messages and as the generated test name, and an
// action that is applied once to an already prepared processor.
struct HostDisplayCase
{
    const char* what;
    std::function<void (DrivemodellerCellaroAudioProcessor&)> act;
};

class HostDisplay : public ::testing::TestWithParam<HostDisplayCase>
{
};
} // namespace

// The listener is attached after prepare, so any announcements that prepare itself makes are not
// counted.
TEST_P (HostDisplay, HearsThatProgramsAndValuesChangedButNotTheLatency)
{
    ProcessorHarness h;
    h.prepare (48000.0, 256);
    ChangeRecorder recorder;
    h.processor.addListener (&recorder);
    const int latency = h.processor.getLatencySamples();

    GetParam().act (h.processor);

    // The recorder is declared after the harness and is destroyed first, so it is detached here to
    // keep the processor from holding a dangling listener.
    h.processor.removeListener (&recorder);
    EXPECT_EQ (h.processor.getLatencySamples(), latency);
    int announcements = 0;
    for (const auto& details : recorder.calls)
    {
        // Every recorded call must leave latencyChanged false, not just the one that counts as the
        // announcement.
        EXPECT_FALSE (details.latencyChanged) << GetParam().what;
        // Only a single call carrying both flags counts. Two separate calls, one with
        // programChanged and one with parameterInfoChanged, give 0 and fail; two combined calls
        // give 2 and also fail.
        if (details.programChanged && details.parameterInfoChanged)
            ++announcements;
    }
    EXPECT_EQ (announcements, 1) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P (
    Changes, HostDisplay,
    ::testing::Values (HostDisplayCase{ "state restore",
                                        [] (DrivemodellerCellaroAudioProcessor& p)
                                        {
                                            // Round trip of the full state: the processor's own
                                            // current state is written out and read straight back.
                                            juce::MemoryBlock state;
                                            p.getStateInformation (state);
                                            p.setStateInformation (state.getData(), (int) state.getSize());
                                        } },
                       HostDisplayCase{ "program state restore",
                                        [] (DrivemodellerCellaroAudioProcessor& p)
                                        {
                                            juce::MemoryBlock state;
                                            p.getCurrentProgramStateInformation (state);
                                            p.setCurrentProgramStateInformation (state.getData(),
                                                                                 (int) state.getSize());
                                        } },
                       HostDisplayCase{ "preset load",
                                        [] (DrivemodellerCellaroAudioProcessor& p)
                                        {
                                            // Builds a preset from the current settings and loads
                                            // it back, so only the act of loading differs.
                                            const auto preset = p.createPresetXml();
                                            p.loadPreset (preset.get());
                                        } },
                       HostDisplayCase{ "A/B switch", [] (DrivemodellerCellaroAudioProcessor& p)
                                        { p.selectChannel (1); } }),
    [] (const ::testing::TestParamInfo<HostDisplayCase>& param)
    {
        // gtest test names may contain only letters, digits and underscores. Each space or slash
        // becomes an underscore, so "A/B switch" becomes "A_B_switch".
        auto name = juce::String (param.param.what).replaceCharacters (" /", "__");
        return name.toStdString();
    });
