#pragma once

// The plug-in's ten parameters as the command-line tools see them: IDs, names, ranges in the
// parameter's own units, and the parsing of values written by a person ("70", "-6 dB", "on", "Hot").

#include <array>
#include <string>

namespace brimlow
{
enum class ValueKind
{
    number,      // a decimal number in the parameter's unit
    onOff,       // on/off, 1/0, true/false, yes/no
    circuitType  // Default, Hot, Fat or 0, 1, 2
};

struct ParameterInfo
{
    const char* id;     // "GAIN"
    const char* name;   // "Gain": the plug-in's parameter name
    float start, end;   // range in own units
    float defaultValue; // own units
    const char* unit;   // "%", "dB" or ""
    ValueKind kind;
};

constexpr int numParameters = 10;

// In the plug-in's parameter order.
const std::array<ParameterInfo, numParameters>& parameterTable();

// Looks a parameter up by its ID, ignoring letter case; nullptr when there is none.
const ParameterInfo* findParameter (const std::string& id);

// "POWER, GAIN, ..." for messages.
std::string parameterIdList();

// Parses a value in the parameter's own units. On failure returns false and sets error to a
// short reason such as "not a number" or "out of range 0..100 %".
bool parseValue (const ParameterInfo& parameter, const std::string& text, float& value, std::string& error);

// The normalised value the plug-in stores: (x - start) / (end - start) in single precision,
// exactly as juce::NormalisableRange<float> computes it for a linear range.
float normalise (const ParameterInfo& parameter, float value);

// The name of the state-document attribute: the parameter name without spaces ("InputGain").
std::string attributeName (const ParameterInfo& parameter);

// "Default", "Hot" or "Fat"; empty for any other number.
std::string circuitTypeName (int type);

// Human-readable value in own units: "70 %", "-6 dB", "on", "Hot".
std::string formatValue (const ParameterInfo& parameter, float value);
} // namespace brimlow
