/*
 * createPluginFilter hands JUCE's plugin wrapper a newly allocated instance of the processor
 * class.
 */
#include "plugin/PluginProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new DrivemodellerCellaroAudioProcessor();
}
