#pragma once

#include "dsp/DspMath.h"

#include <algorithm>
#include <cstring>

namespace brimlow
{
// One step of a glide; also for two glides side by side (Float2).
template <class V>
BRIMLOW_ALWAYS_INLINE V glideStep (V& current, V target, V a, V oneMinusA) noexcept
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

    // The next n steps into out. A step that leaves the glide where it was (to the bit) means that
    // every later step would too: the glide has settled, and the rest is that value, unstepped.
    void fill (float* out, int n) noexcept
    {
        for (int i = 0; i < n; ++i)
        {
            const float before = current;
            out[i] = step();
            if (std::memcmp (&before, &current, sizeof (float)) == 0)
            {
                std::fill (out + i + 1, out + n, current);
                return;
            }
        }
    }

    // A step would leave the glide where it is (to the bit): it has arrived.
    bool isSettled() const noexcept
    {
        float next = current;
        glideStep (next, target, a, oneMinusA);
        return std::memcmp (&next, &current, sizeof (float)) == 0;
    }

    float current = 0.0f;
    float target = 0.0f;
    float a = 0.0f;
    float oneMinusA = 1.0f;
};
} // namespace brimlow
