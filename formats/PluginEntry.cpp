// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/X11ErrorFilter.h"
#include "gui/editor/DrivemodellerCellaroAudioProcessorEditor.h"
#include "plugin/PluginProcessor.h"
#include "resources/FactoryPresets.h"

namespace
{
juce::AudioProcessorEditor* createCellaroEditor (DrivemodellerCellaroAudioProcessor& processor)
{
    // From the first window on, this binary's X connection makes requests on windows the host
    // owns and may destroy at any time.
    X11ErrorFilter::install();
    return new DrivemodellerCellaroAudioProcessorEditor (processor, processor, &FactoryPresets::builtInSet());
}
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* processor = new DrivemodellerCellaroAudioProcessor();
    processor->setEditorFactory (&createCellaroEditor);
    return processor;
}
