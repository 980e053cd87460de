#pragma once

// The plug-in's ten parameters as plain data, in creation order (= the host's parameter index):
// ID, name, range and default in the parameter's own units, unit text and kind of value. The
// processor creates its parameters from this table; the tools and the editor read it too.

#include <array>
#include <string>

namespace brimlow
{
enum class ValueKind
{
    number,      // a decimal number in the parameter's unit
    onOff,       // off at 0, on for anything else (isOn)
    circuitType  // the circuit type number: Default, Hot, Fat
};

struct ParameterInfo
{
    const char* id;     // "GAIN"
    const char* name;   // "Gain"
    float start, end;   // range in own units (linear)
    float defaultValue; // own units
    const char* unit;   // "%", "dB" or ""
    ValueKind kind;
};

// Index of each parameter in the table and in the processor's parameter list.
enum ParameterIndex : int
{
    powerIndex,
    gainIndex,
    toneIndex,
    volumeIndex,
    inputGainIndex,
    outputGainIndex,
    mixIndex,
    hqIndex,
    noiseGateIndex,
    circuitTypeIndex,
    numParameters
};

const std::array<ParameterInfo, numParameters>& parameterTable();

// The on/off rule of the on/off parameters (Power, HQ), for every reader: on for any normalised
// value but 0, so that a host's in-between value never counts as off.
inline bool isOn (float normalisedValue) { return normalisedValue != 0.0f; }

// "POWER, GAIN, ..." for messages.
std::string parameterIdList();

// The parameter's attribute in the state document: its name without spaces ("InputGain").
std::string attributeName (const ParameterInfo& parameter);

// The circuit types: 0 "Default", 1 "Hot", 2 "Fat".
int numCircuitTypes();

// "Default", "Hot" or "Fat"; empty for any other number.
std::string circuitTypeName (int type);
} // namespace brimlow
