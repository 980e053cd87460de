/*
 * Pure functions, independent of each other, that turn component values and knob positions into
 * first-order RC cutoffs, 1 / (2 pi R C), and stage gains.
 */
#include "dsp/CircuitComponents.h"

namespace brimlow
{

FixedCutoffs fixedCutoffs (const CircuitComponents& c)
{
    double rin = c.Rbias1 * c.Rbias2 / (c.Rbias1 + c.Rbias2);
    rin = rin * 1e13 / (rin + 1e13); // op-amp input impedance in parallel

    FixedCutoffs f {};
    f.inputHighpass = 1.0 / (2.0 * pi * c.Cin * rin);
    f.gainLowpass2 = 1.0 / (2.0 * pi * c.C1 * c.R1);
    // C1 and C2 act in series here: two 10 nF parts make 5 nF, which with 3300 ohms gives about
    // 9.6 kHz.
    f.gainLowpass1 = 1.0 / (2.0 * pi * (c.C1 * c.C2 / (c.C1 + c.C2)) * c.R2);
    f.interstageHighpass = 1.0 / (2.0 * pi * c.Ccouple * (c.Rc1 + c.Rc2));
    f.outputLowpass = 1.0 / (2.0 * pi * c.Cout * (c.Rseries + c.Rtone));
    return f;
}

float inputStageGain (const CircuitComponents& c, float gain)
{
    const float numerator = static_cast<float> (static_cast<double> (gain) * c.Rgain);
    const float parallel = static_cast<float> (c.R1 * c.R2 / (c.R1 + c.R2));
    return 1.0f + numerator / parallel;
}

float clipStageGain (const CircuitComponents& c, float gain)
{
    // With the default parts, gain 1 gives -220k / 10k = -22 and gain 0 gives -220k / 110k = -2.
    return -static_cast<float> (c.Rfb)
           / (static_cast<float> (c.Rc1) + static_cast<float> (c.Rc2) + (1.0f - gain) * static_cast<float> (c.Rgain));
}

double toneCutoff (const CircuitComponents& c, bool parallelSwitch, float tone)
{
    const double w = audioTaper (1.0f - tone);
    // Where w is 0 the switched branch is 0 too, so Rseries alone keeps the divisor above zero.
    const double rpar = parallelSwitch ? (50000.0 * w * c.Rshunt) / (50000.0 * w + c.Rshunt) : c.Rshunt;
    return 1.0 / (2.0 * pi * c.Ctone * (c.Rtone * w + c.Rseries + rpar));
}

} // namespace brimlow
