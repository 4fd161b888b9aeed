#include "gui/editor/DrivemodellerCellaroAudioProcessorEditor.h"
#include "plugin/PluginProcessor.h"
#include "resources/FactoryPresets.h"

namespace
{
juce::AudioProcessorEditor* createCellaroEditor (DrivemodellerCellaroAudioProcessor& processor)
{
    return new DrivemodellerCellaroAudioProcessorEditor (processor, processor, &FactoryPresets::builtInSet());
}
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* processor = new DrivemodellerCellaroAudioProcessor();
    processor->setEditorFactory (&createCellaroEditor);
    return processor;
}
