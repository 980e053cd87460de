#pragma once

#include "dsp/DspMath.h"

#include <algorithm>

namespace velmora
{

// First-order section, bilinear with pre-warped cutoff (trapezoidal state form).
// The state is never cleared: a redesign only changes g.
struct OnePoleSection
{
    double rate = 44100.0;
    float s = 0.0f;
    float g = 0.0f;

    float lowpass (float x)
    {
        const float y = (g * x + s) / (g + 1.0f);
        s = 2.0f * y - s;
        return y;
    }

    float highpass (float x) { return x - lowpass (x); }

    // g = tan(pi * fc / rate), fc clamped to [1 Hz, maxFilterFrequency(rate)].
    void setCutoff (double cutoffHz)
    {
        const double fc = std::clamp (cutoffHz, 1.0, maxFilterFrequency (rate));
        g = static_cast<float> (std::tan (kPi * fc / rate));
    }
};

} // namespace velmora
