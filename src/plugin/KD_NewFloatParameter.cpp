#include "plugin/KD_NewFloatParameter.h"

#include "plugin/PluginProcessor.h"

KD_NewFloatParameter::KD_NewFloatParameter (TheBrimlowAudioProcessor* ownerToUse,
                                            const juce::String& parameterID,
                                            const juce::String& parameterName,
                                            juce::NormalisableRange<float> rangeToUse,
                                            const juce::String& unitLabel,
                                            float defaultValueInOwnUnits)
    : juce::AudioProcessorParameterWithID (
          juce::ParameterID { parameterID, 1 }, parameterName,
          juce::AudioProcessorParameterWithIDAttributes()
              .withLabel (unitLabel)
              .withCategory (juce::AudioProcessorParameter::genericParameter)),
      range (rangeToUse),
      owner (ownerToUse),
      defaultValue (defaultValueInOwnUnits)
{
}

void KD_NewFloatParameter::setValue (float newValue)
{
    value.store (newValue, std::memory_order_relaxed);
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
    if (paramID == "HQ" || paramID == "POWER")
        return normalisedValue != 0.0f ? "On" : "Off";

    if (paramID == "MODS")
        return owner->getCircuitName();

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
