#pragma once

#include "dsp/DspMath.h"

#include <algorithm>

namespace brimlow
{

// One low-pass step of a first-order trapezoidal section: state s, coefficient g = tan(pi fc / fs),
// gPlusOne = g + 1 (callers that run many samples form it once). Also for two sections side by side
// (Float2), lane by lane the same arithmetic.
template <class V>
BRIMLOW_ALWAYS_INLINE V onePoleLowpass (V& s, V g, V gPlusOne, V x)
{
    const V y = (g * x + s) / gPlusOne;
    s = 2.0f * y - s;
    return y;
}

// First-order section, bilinear with pre-warped cutoff (trapezoidal state form).
// The state is never cleared: a redesign only changes g.
struct OnePoleSection
{
    double rate = 44100.0;
    float s = 0.0f;
    float g = 0.0f;

    float lowpass (float x) { return onePoleLowpass (s, g, g + 1.0f, x); }

    float highpass (float x) { return x - lowpass (x); }

    // g = tan(pi * fc / rate), fc clamped to [1 Hz, maxFilterFrequency(rate)].
    void setCutoff (double cutoffHz)
    {
        const double fc = std::clamp (cutoffHz, 1.0, maxFilterFrequency (rate));
        g = static_cast<float> (std::tan (pi * fc / rate));
    }
};

} // namespace brimlow
