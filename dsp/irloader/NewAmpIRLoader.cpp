#include "dsp/irloader/NewAmpIRLoader.h"

namespace
{
constexpr ModuleParameterSpec parameterSpecs[] = {
    { "autoResampleOn", 0.0f },
};
}

NewAmpIRLoader::NewAmpIRLoader()
    : PassThroughModule ("IRLoader 3", ModuleParameterTable (parameterSpecs))
{
}

void NewAmpIRLoader::setTextParameter (int index, juce::String text)
{
    if (index == 0)
        path = std::move (text);
}

juce::String NewAmpIRLoader::getTextParameter (int index)
{
    return index == 0 ? path : juce::String();
}

juce::String NewAmpIRLoader::getTextParameterName (int index)
{
    return index == 0 ? juce::String ("irPathText") : juce::String();
}
