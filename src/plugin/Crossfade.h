#pragma once

#include "dsp/DspMath.h"

// One-pole glide towards a target, stepped once per host-rate sample (Power and Mix blends).
struct Crossfade
{
    // Coefficient for a 10 ms glide at the design rate; the glide restarts from 0.
    void design (double designRate) noexcept
    {
        a = velmora::tenMillisecondGlide (designRate);
        oneMinusA = 1.0f - a;
        current = 0.0f;
    }

    float step() noexcept { return current = current * a + target * oneMinusA; }

    float current = 0.0f;
    float target = 0.0f;
    float a = 0.0f;
    float oneMinusA = 1.0f;
};
