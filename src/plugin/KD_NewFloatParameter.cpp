#include "plugin/KD_NewFloatParameter.h"

#include "plugin/PluginProcessor.h"

#include <cmath>

KD_NewFloatParameter::KD_NewFloatParameter (TheBrimlowAudioProcessor* ownerToUse, const velmora::ParameterInfo& infoToUse)
    : juce::AudioProcessorParameterWithID (
          juce::ParameterID { infoToUse.id, 1 }, infoToUse.name,
          juce::AudioProcessorParameterWithIDAttributes()
              .withLabel (infoToUse.unit)
              .withCategory (juce::AudioProcessorParameter::genericParameter)),
      info (infoToUse),
      range (infoToUse.start, infoToUse.end),
      owner (ownerToUse),
      defaultValue (infoToUse.defaultValue)
{
}

void KD_NewFloatParameter::setValue (float newValue)
{
    // Hosts may send anything: a non-finite value leaves the previous one in place, and the rest is
    // kept to the normalised range that every reader of the value relies on.
    if (! std::isfinite (newValue))
        return;

    value.store (juce::jlimit (0.0f, 1.0f, newValue), std::memory_order_relaxed);
    owner->parametersChanged.store (true, std::memory_order_release);
}

float KD_NewFloatParameter::getDefaultValue() const
{
    return range.convertTo0to1 (defaultValue);
}

juce::String KD_NewFloatParameter::getName (int) const
{
    return name;
}

juce::String KD_NewFloatParameter::getText (float normalisedValue, int) const
{
    switch (info.kind)
    {
        case velmora::ValueKind::onOff:
            return normalisedValue != 0.0f ? "On" : "Off";
        case velmora::ValueKind::circuitType:
            return owner->getCircuitName(); // the type in effect
        case velmora::ValueKind::number:
            break;
    }

    const auto realValue = range.convertFrom0to1 (normalisedValue);
    return juce::String ((double) realValue, 1) + " " + label;
}

float KD_NewFloatParameter::getValueForText (const juce::String& text) const
{
    return range.convertTo0to1 ((float) text.getDoubleValue());
}

void setParameterRealValue (KD_NewFloatParameter& parameter, float realValue)
{
    parameter.setValueNotifyingHost (parameter.range.convertTo0to1 (realValue));
}
