#include "plugin/PatchCodec.h"

#include "plugin/SharedConstants.h"

#include <cmath>

namespace PatchCodec
{
int choiceOf (const ParameterInfo& info, float stored) noexcept
{
    const float top = (float) info.maximum;
    return juce::roundToInt (juce::jlimit (0.0f, top, juce::jlimit (0.0f, 1.0f, stored) * top));
}

void writeValue (juce::XmlElement& parent, const ParameterInfo& info, float stored)
{
    auto* e = parent.createNewChildElement (shared::xml::valueTag);
    e->setAttribute (shared::xml::propertyAttribute, info.name);
    const bool isSwitch = info.maximum == 0;
    e->setAttribute (shared::xml::typeAttribute,
                     isSwitch ? shared::xml::booleanType : shared::xml::numberType);

    const float v = juce::jlimit (0.0f, 1.0f, std::isfinite (stored) ? stored : info.getNormalisedDefault());
    juce::String content;
    if (isSwitch)
        content = v >= 0.5f ? "true" : "false"; // as juce::AudioParameterBool and the modules run it
    else if (info.isChoice)
        content = juce::String (choiceOf (info, v));
    else
        content = juce::String ((double) v, 5);
    e->addTextElement (content);
}

void writeText (juce::XmlElement& parent, const juce::String& name, const juce::String& text)
{
    auto* e = parent.createNewChildElement (shared::xml::textTag);
    e->setAttribute (shared::xml::propertyAttribute, name);
    e->setAttribute (shared::xml::typeAttribute, shared::xml::textType);
    e->addTextElement (text);
}

float decodeValue (const ParameterInfo& info, const juce::String& content)
{
    float v = 0.0f;
    if (info.maximum == 0)
        v = content.trim() == "true" ? 1.0f : 0.0f;
    else if (info.maximum < 0)
        v = 0.0f;
    else
    {
        const auto number = (float) content.getDoubleValue();
        v = info.isChoice ? number / ((float) info.maximum + 0.000001f) : number / (float) info.maximum;
    }
    if (!std::isfinite (v))
        return info.getNormalisedDefault();
    return juce::jlimit (0.0f, 1.0f, v);
}

juce::String attributeAt (const juce::XmlElement& element, int position)
{
    if (position < 1 || position > element.getNumAttributes())
        return {};
    return element.getAttributeValue (position - 1);
}

int intAttributeAt (const juce::XmlElement& element, int position)
{
    return attributeAt (element, position).getIntValue();
}

juce::String contentOf (const juce::XmlElement& element)
{
    return element.getAllSubText();
}

bool contentIsTrue (const juce::XmlElement& element)
{
    return contentOf (element).trim() == "true";
}
} // namespace PatchCodec
