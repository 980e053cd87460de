#pragma once

#include "state/ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace brimlow
{

// A continuous float parameter whose value text carries its unit ("50.0 %", "-6.0 dB").
// Every write raises the change flag it was given (the processor's); the audio thread takes it
// back at the start of the next block.
class PedalParameter : public juce::AudioProcessorParameterWithID,
                             private juce::HighResolutionTimer
{
public:
    // ID, name, range, unit and default from a row of the parameter table; changed is raised by
    // every write and must outlive the parameter.
    PedalParameter (const brimlow::ParameterInfo& info, std::atomic<bool>& changed);

    float getValue() const override { return value.load (std::memory_order_relaxed); }
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override { return {}; }
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;
    bool isMetaParameter() const override { return false; }

    // The value in the parameter's own units (dB, %, circuit type number).
    float getRealValue() const { return range.convertFrom0to1 (getValue()); }

    const brimlow::ParameterInfo& info;
    const juce::NormalisableRange<float> range;

private:
    void hiResTimerCallback() override { stopTimer(); }

    std::atomic<bool>& changed;
    const float defaultValue;
    std::atomic<float> value { 0.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PedalParameter)
};

// Applies a value given in the parameter's own units and notifies the host and listeners.
void setParameterRealValue (PedalParameter& parameter, float realValue);

} // namespace brimlow
