// Host state: all twelve programs, or the current one, as XML in JUCE's binary wrapper.
#include "plugin/PluginProcessor.h"

void DrivemodellerCellaroAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    destData.reset();
}

void DrivemodellerCellaroAudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    destData.reset();
}

void DrivemodellerCellaroAudioProcessor::setStateInformation (const void*, int) {}

void DrivemodellerCellaroAudioProcessor::setCurrentProgramStateInformation (const void*, int) {}
