// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/editor/DrivemodellerCellaroAudioProcessorEditor.h"
#include "plugin/PluginProcessor.h"
#include "tests/gui/GuiTestSupport.h"
#include "tools/desktop/XInput.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>

namespace editortest
{
/** Counts the host notifications of every parameter, as a host's listener hears them. */
struct HostLog : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        if (index >= 0 && index < (int) changes.size())
            ++changes[(size_t) index];
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    int count (int index) const { return changes[(size_t) index].load(); }
    std::array<std::atomic<int>, numHostParameters> changes{};
};

/** A processor with its editor, as the plug-in's entry point makes them. */
struct Instance
{
    Instance()
    {
        processor.setPlayConfigDetails (2, 2, 48000.0, 256);
        processor.prepareToPlay (48000.0, 256);
        processor.addListener (&log);
    }
    ~Instance()
    {
        editor.reset();
        processor.removeListener (&log);
    }

    DrivemodellerCellaroAudioProcessorEditor& open()
    {
        editor = std::make_unique<DrivemodellerCellaroAudioProcessorEditor> (processor, processor);
        return *editor;
    }

    /** Sets a parameter as a host's automation does. */
    void hostSets (int index, float value) { processor.setParameterValue (index, value); }
    float valueOf (int index) const { return processor.getParameterValue (index); }

    DrivemodellerCellaroAudioProcessor processor;
    HostLog log;
    std::unique_ptr<DrivemodellerCellaroAudioProcessorEditor> editor;
};

/** A processor with its editor open in a real window on the desktop, for tests that drive it
    with real input; the pointer is moved off the window afterwards. */
class DesktopFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_DESKTOP();
        auto& editor = instance.open();
        window = std::make_unique<guitest::DesktopWindow> (editor);
        ASSERT_TRUE (window->isSettled());
    }

    void TearDown() override
    {
        window.reset();
        desktop::xinput::moveTo ({ 2000, 1500 });
    }

    DrivemodellerCellaroAudioProcessorEditor& editor() { return *instance.editor; }

    Instance instance;
    std::unique_ptr<guitest::DesktopWindow> window;
};
} // namespace editortest
