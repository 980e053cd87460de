#pragma once

// Output gate keyed by the dry input high-passed at 312 Hz, with attack and release that follow
// the crest factor of the key signal. Runs at the host rate.

#include "dsp/OnePoleSection.h"

namespace brimlow
{

class NoiseGate
{
public:
    // Coefficients for the host rate; the dynamic state carries over, the threshold goes to -90 dB.
    void design (double hostRate);

    // The Noise Gate knob (normalised 0 ... 1): on above 0.001, threshold from -100 dB to -10 dB.
    static bool isEnabledFor (float knob) { return static_cast<double> (knob) > 0.001; }
    static float thresholdFor (float knob);

    void setThreshold (float linearThreshold) { threshold = linearThreshold; }

    // Key signal: the dry input minus its 312 Hz low-pass.
    float sidechain (float dry) { return dry - keyFilter.lowpass (dry); }

    // Gates one signal sample by the key sample and advances the gate.
    float process (float key, float signal);

    // Read access.
    float getThreshold() const { return threshold; }
    float getHoldSamples() const { return hold; }
    float getAttackCoefficient() const { return A; }
    float getReleaseCoefficient() const { return B; }
    float getEnvelope() const { return envelope; }
    float getTarget() const { return target; }
    float getGain() const { return gain; }
    const OnePoleSection& getKeyFilter() const { return keyFilter; }

private:
    OnePoleSection keyFilter;

    double fs = 0.0;
    float A = 0.0f; // envelope rise and closing
    float B = 0.0f; // envelope decay and opening
    float threshold = 0.0f;
    float hold = 0.0f; // samples
    int closingCounter = 0;
    int openingCounter = 0;
    float envelope = 0.0f;
    float target = 0.0f;
    float previousGain = 0.0f;
    float gain = 0.0f;
    float c = 0.0f; // crest-factor followers' coefficient
    float peak = 0.0f;
    float meanSquare = 0.0f;
    float attackMaximumMs = 40.0f;
    float releaseMaximumMs = 40.0f;

    // Times A and B were last computed for (cleared by design).
    float lastAttackMs = -1.0f;
    float lastReleaseMs = -1.0f;
};

} // namespace brimlow
