#pragma once

#include "dsp/DspMath.h"

namespace velmora
{
// One step of a glide; also for two glides side by side (Float2).
template <class V>
VELMORA_ALWAYS_INLINE V glideStep (V& current, V target, V a, V oneMinusA) noexcept
{
    return current = current * a + target * oneMinusA;
}

// One-pole glide towards a target over about 10 ms at the design rate, stepped once per sample:
// the channel's volume, and the processor's Power and Mix blends.
struct Glide
{
    // Coefficient for the design rate; the glide restarts from 0.
    void design (double designRate) noexcept
    {
        a = tenMillisecondGlide (designRate);
        oneMinusA = 1.0f - a;
        current = 0.0f;
    }

    float step() noexcept { return glideStep (current, target, a, oneMinusA); }

    float current = 0.0f;
    float target = 0.0f;
    float a = 0.0f;
    float oneMinusA = 1.0f;
};
} // namespace velmora
