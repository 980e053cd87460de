#pragma once

// Component values of the pedal circuit for each circuit type, and the design equations that turn
// them (and the knob positions) into cutoffs and stage gains.

#include "dsp/DiodeClipper.h"

namespace brimlow
{

// Resistances in ohms, capacitances in farads.
struct CircuitComponents
{
    double Rbias1, Rbias2; // input bias resistors (in parallel)
    double Cin;            // input coupling capacitor
    double C1, C2;         // gain-network capacitors
    double R1, R2;         // gain-network resistors
    double Rgain;          // gain potentiometer
    double Ccouple;        // interstage coupling capacitor
    double Rc1, Rc2;       // clip-stage input resistors
    double Rfb;            // clip-stage feedback resistor
    double Cout;           // output filter capacitor
    double Rseries;        // tone series resistor
    double Rshunt;         // tone shunt resistor
    double Rtone;          // tone potentiometer
    double Ctone;          // tone capacitor
};

inline constexpr int clipModeSolver = 2;     // Newton solve per sample
inline constexpr int clipModeAsymmetric = 3; // asymmetric table + DC blocker

struct CircuitType
{
    const char* name;
    CircuitComponents components;
    bool toneParallelSwitch;  // 50k * taper in parallel with Rshunt
    int clipMode;
    DiodeModel diodes;
    bool singleDiodePositive; // positive swings meet one diode, negative ones two
};

inline constexpr int circuitTypeCount = 3; // 0 "Default", 1 "Hot", 2 "Fat"

inline constexpr CircuitComponents defaultComponents {
    2.2e6, 1.0e6, 10e-9, 10e-9, 10e-9, 4700.0, 3300.0, 100e3, 100e-9,
    5000.0, 5000.0, 220e3, 10e-9, 1000.0, 6800.0, 22e3, 10e-9
};

inline constexpr CircuitType circuitTypeTable[circuitTypeCount] = {
    { "Default", defaultComponents, false, clipModeSolver, diodeSetA, false },
    { "Hot",
      { 2.2e6, 1.0e6, 10e-9, 10e-9, 10e-9, 4700.0, 3300.0, 220e3, 100e-9,
        5000.0, 5000.0, 220e3, 10e-9, 1000.0, 6800.0, 22e3, 10e-9 },
      true, clipModeAsymmetric, diodeSetA, true },
    { "Fat",
      { 2.2e6, 1.0e6, 10e-9, 10e-9, 10e-9, 33e3, 27e3, 100e3, 100e-9,
        5000.0, 5000.0, 220e3, 10e-9, 1000.0, 6800.0, 25e3, 10e-9 },
      true, clipModeSolver, diodeSetB, false },
};

// Op-amp output swing of the circuit types, and the wider swing (about 0.85 and 0.83 of a 9 V
// supply) a design starts from.
inline constexpr double typeLimitPositive = 6.599999904632568;
inline constexpr double typeLimitNegative = -6.5229997634887695;
inline constexpr double designLimitPositive = 7.650000214576721;
inline constexpr double designLimitNegative = -7.469999849796295;

// Clip-stage gain a circuit type is loaded with, until the knobs set it.
inline constexpr double clipStageGainOnLoad = -22.0;

// Cutoffs (Hz, before clamping) of the fixed filters.
struct FixedCutoffs
{
    double inputHighpass;
    double gainLowpass1;
    double gainLowpass2;
    double interstageHighpass;
    double outputLowpass;
};

FixedCutoffs fixedCutoffs (const CircuitComponents& c);

// Non-inverting input stage: 1 + gain * Rgain / (R1 || R2).
float inputStageGain (const CircuitComponents& c, float gain);

// Inverting clip stage: -Rfb / (Rc1 + Rc2 + (1 - gain) * Rgain).
float clipStageGain (const CircuitComponents& c, float gain);

// Tone low-pass cutoff (Hz, before clamping); turning Tone up lowers the resistance.
double toneCutoff (const CircuitComponents& c, bool parallelSwitch, float tone);

} // namespace brimlow
