/*
 * Holds the parameter definitions in one static table and derives the ID list and the attribute
 * names from it. Circuit type names and their count come from the DSP's own table.
 */
#include "state/ParameterTable.h"

#include "dsp/CircuitComponents.h"

#include <algorithm>

namespace brimlow
{
const std::array<ParameterInfo, numParameters>& parameterTable()
{
    // Rows must stay in ParameterIndex order, because readers index the table with that enum. An
    // extra row does not compile, but a missing one leaves a zeroed last entry with null text
    // pointers.
    static const std::array<ParameterInfo, numParameters> table { {
        { "POWER", "Power",        0.0f,   1.0f,   1.0f,   "",   ValueKind::onOff },
        { "GAIN",  "Gain",         0.0f,   100.0f, 50.0f,  "%",  ValueKind::number },
        { "TONE",  "Tone",         0.0f,   100.0f, 50.0f,  "%",  ValueKind::number },
        { "VOL",   "Volume",       0.0f,   100.0f, 50.0f,  "%",  ValueKind::number },
        { "IGAIN", "Input Gain",   -24.0f, 24.0f,  0.0f,   "dB", ValueKind::number },
        { "OGAIN", "Output Gain",  -24.0f, 24.0f,  0.0f,   "dB", ValueKind::number },
        { "MIX",   "Mix",          0.0f,   100.0f, 100.0f, "%",  ValueKind::number },
        { "HQ",    "HQ",           0.0f,   1.0f,   0.0f,   "",   ValueKind::onOff },
        { "GATE",  "Noise Gate",   0.0f,   100.0f, 0.0f,   "%",  ValueKind::number },
        { "MODS",  "Circuit Type", 0.0f,   23.0f,  0.0f,   "",   ValueKind::circuitType },
    } };
    return table;
}

std::string parameterIdList()
{
    std::string list;
    for (const auto& p : parameterTable())
        list += (list.empty() ? "" : ", ") + std::string (p.id);
    return list;
}

std::string attributeName (const ParameterInfo& p)
{
    std::string name = p.name;
    // "Input Gain" becomes "InputGain". Renaming a parameter therefore also changes the attribute
    // under which its value is saved and looked up.
    name.erase (std::remove (name.begin(), name.end(), ' '), name.end());
    return name;
}

int numCircuitTypes()
{
    return circuitTypeCount;
}

std::string circuitTypeName (int type)
{
    return type >= 0 && type < circuitTypeCount ? circuitTypeTable[type].name : std::string();
}
} // namespace brimlow
