#pragma once

// The value text of the parameters: what a person or a host writes for a value, in the
// parameter's own units. One grammar for the plug-in (getValueForText) and the tools (--set, the
// preset table):
//   on/off parameters   "on", "off", "true", "false", "yes", "no", "1", "0"
//   the circuit type    a type's name ("Default", "Hot", "Fat") or its number 0..2
//   the others          a decimal number, optionally followed by the unit ("-6 dB", "70%", "50.0 %")
// in any letter case, with blanks around. Everything the plug-in's getText shows reads back.

#include "state/ParameterTable.h"

#include <optional>
#include <string>

namespace brimlow
{

// Looks a parameter up by its ID, ignoring letter case and surrounding blanks; nullptr when there is none.
const ParameterInfo* findParameter (const std::string& id);

// The value the text gives in the parameter's own units, in range or not; nothing when the text
// is not in the grammar above.
std::optional<float> readValueText (const ParameterInfo& parameter, const std::string& text);

// Parses a value in the parameter's own units and checks its range. On failure returns false and
// sets error to a short reason such as "not a number" or "out of range 0..100 %".
bool parseValue (const ParameterInfo& parameter, const std::string& text, float& value, std::string& error);

// The normalised value the plug-in stores: (x - start) / (end - start) in single precision,
// exactly as juce::NormalisableRange<float> computes it for a linear range.
float normalise (const ParameterInfo& parameter, float value);

// Human-readable value in own units: "70 %", "-6 dB", "on", "Hot".
std::string formatValue (const ParameterInfo& parameter, float value);
} // namespace brimlow
