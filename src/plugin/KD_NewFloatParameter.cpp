#include "plugin/KD_NewFloatParameter.h"

#include "plugin/PluginProcessor.h"
#include "storage/StorageFiles.h"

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
        {
            // The type this value selects; a number that selects none (and so leaves the circuit
            // as it is) shows as that number.
            const int type = juce::roundToInt (range.convertFrom0to1 (normalisedValue));
            const auto typeName = velmora::circuitTypeName (type);
            return typeName.empty() ? juce::String (type) : juce::String (typeName);
        }
        case velmora::ValueKind::number:
            break;
    }

    const auto realValue = range.convertFrom0to1 (normalisedValue);
    return juce::String ((double) realValue, 1) + " " + label;
}

// Takes back every text getText gives, in any letter case, and otherwise the leading number in the
// parameter's own units (read without JUCE's exponent overflow: "1e9999999999" is past the top).
float KD_NewFloatParameter::getValueForText (const juce::String& text) const
{
    const auto trimmed = text.trim();

    if (info.kind == velmora::ValueKind::onOff)
    {
        if (trimmed.equalsIgnoreCase ("On"))
            return 1.0f;
        if (trimmed.equalsIgnoreCase ("Off"))
            return 0.0f;
    }
    else if (info.kind == velmora::ValueKind::circuitType)
    {
        for (int type = 0; type < velmora::numCircuitTypes(); ++type)
            if (trimmed.equalsIgnoreCase (juce::String (velmora::circuitTypeName (type))))
                return range.convertTo0to1 ((float) type);
    }

    return range.convertTo0to1 ((float) velmora::parseDoubleLikeJuce (trimmed));
}

void setParameterRealValue (KD_NewFloatParameter& parameter, float realValue)
{
    parameter.setValueNotifyingHost (parameter.range.convertTo0to1 (realValue));
}
