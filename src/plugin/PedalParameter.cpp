#include "plugin/PedalParameter.h"

#include "state/ParameterText.h"
#include "storage/StorageFiles.h"

#include <cmath>

namespace brimlow
{

PedalParameter::PedalParameter (const brimlow::ParameterInfo& infoToUse, std::atomic<bool>& changedFlag)
    : juce::AudioProcessorParameterWithID (
          juce::ParameterID { infoToUse.id, 1 }, infoToUse.name,
          juce::AudioProcessorParameterWithIDAttributes()
              .withLabel (infoToUse.unit)
              .withCategory (juce::AudioProcessorParameter::genericParameter)),
      info (infoToUse),
      range (infoToUse.start, infoToUse.end),
      changed (changedFlag),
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
    changed.store (true, std::memory_order_release);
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
            return brimlow::isOn (normalisedValue) ? "On" : "Off";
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

// Reads the value text's grammar (every text getText gives reads back); anything else gives the
// leading number in the parameter's own units (read without JUCE's exponent overflow:
// "1e9999999999" is past the top).
float PedalParameter::getValueForText (const juce::String& text) const
{
    if (const auto read = brimlow::readValueText (info, text.toStdString()))
        return range.convertTo0to1 (*read);

    return range.convertTo0to1 ((float) brimlow::parseDoubleLikeJuce (text.trim()));
}

void setParameterRealValue (PedalParameter& parameter, float realValue)
{
    parameter.setValueNotifyingHost (parameter.range.convertTo0to1 (realValue));
}

} // namespace brimlow
