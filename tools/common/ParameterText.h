#pragma once

// The plug-in's parameters as the command-line tools read and write them: values written by a
// person ("70", "-6 dB", "on", "Hot") and the normalised values the plug-in stores.

#include "state/ParameterTable.h"

#include <string>

namespace brimlow
{

// Looks a parameter up by its ID, ignoring letter case and surrounding blanks; nullptr when there is none.
const ParameterInfo* findParameter (const std::string& id);

// Parses a value in the parameter's own units. On failure returns false and sets error to a
// short reason such as "not a number" or "out of range 0..100 %".
bool parseValue (const ParameterInfo& parameter, const std::string& text, float& value, std::string& error);

// The normalised value the plug-in stores: (x - start) / (end - start) in single precision,
// exactly as juce::NormalisableRange<float> computes it for a linear range.
float normalise (const ParameterInfo& parameter, float value);

// Human-readable value in own units: "70 %", "-6 dB", "on", "Hot".
std::string formatValue (const ParameterInfo& parameter, float value);
} // namespace brimlow
