#include "plugin/PedalParameter.h"

#include "plugin/BrimlowProcessor.h"
#include "storage/StorageFiles.h"

#include <cmath>

namespace brimlow
{

PedalParameter::PedalParameter (BrimlowProcessor* ownerToUse, const brimlow::ParameterInfo& infoToUse)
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

void PedalParameter::setValue (float newValue)
{
    // Hosts may send anything: a non-finite value leaves the previous one in place, and the rest is
    // kept to the normalised range that every reader of the value relies on.
    if (! std::isfinite (newValue))
        return;

    value.store (juce::jlimit (0.0f, 1.0f, newValue), std::memory_order_relaxed);
    owner->parametersChanged.store (true, std::memory_order_release);
}

float PedalParameter::getDefaultValue() const
{
    return range.convertTo0to1 (defaultValue);
}

juce::String PedalParameter::getName (int) const
{
    return name;
}

juce::String PedalParameter::getText (float normalisedValue, int) const
{
    switch (info.kind)
    {
        case brimlow::ValueKind::onOff:
            return normalisedValue != 0.0f ? "On" : "Off";
        case brimlow::ValueKind::circuitType:
        {
            // The type this value selects; a number that selects none (and so leaves the circuit
            // as it is) shows as that number.
            const int type = juce::roundToInt (range.convertFrom0to1 (normalisedValue));
            const auto typeName = brimlow::circuitTypeName (type);
            return typeName.empty() ? juce::String (type) : juce::String (typeName);
        }
        case brimlow::ValueKind::number:
            break;
    }

    const auto realValue = range.convertFrom0to1 (normalisedValue);
    return juce::String ((double) realValue, 1) + " " + label;
}

// Takes back every text getText gives, in any letter case, and otherwise the leading number in the
// parameter's own units (read without JUCE's exponent overflow: "1e9999999999" is past the top).
float PedalParameter::getValueForText (const juce::String& text) const
{
    const auto trimmed = text.trim();

    if (info.kind == brimlow::ValueKind::onOff)
    {
        if (trimmed.equalsIgnoreCase ("On"))
            return 1.0f;
        if (trimmed.equalsIgnoreCase ("Off"))
            return 0.0f;
    }
    else if (info.kind == brimlow::ValueKind::circuitType)
    {
        for (int type = 0; type < brimlow::numCircuitTypes(); ++type)
            if (trimmed.equalsIgnoreCase (juce::String (brimlow::circuitTypeName (type))))
                return range.convertTo0to1 ((float) type);
    }

    return range.convertTo0to1 ((float) brimlow::parseDoubleLikeJuce (trimmed));
}

void setParameterRealValue (PedalParameter& parameter, float realValue)
{
    parameter.setValueNotifyingHost (parameter.range.convertTo0to1 (realValue));
}

} // namespace brimlow
