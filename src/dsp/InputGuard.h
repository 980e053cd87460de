#pragma once

// What enters the engine from upstream, made safe and measured in one pass: a non-finite sample
// would poison every filter and gate state for good, and an absurdly large one would overflow them
// on its way through. The pass also finds the block's peak, which tells the engine whether the
// circuit may sleep, so that a silent block is read once.

#include "dsp/WideMath.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace brimlow
{

// Far above anything a signal chain passes on (+60 dBFS): input beyond it is held at it, which keeps
// every stage finite and the dry share of the output bounded.
inline constexpr float inputLimit = 1000.0f;

namespace detail
{
// Four samples: non-finite ones to 0, the others held within +-limit (-0 and the values inside
// unchanged). The peak of their magnitudes goes into peakBits as bit patterns: for finite
// non-negative floats the patterns order as the values do.
inline Float4 guardFour (Float4 v, Int4& peakBits) noexcept
{
    constexpr std::int32_t magnitudeMask = 0x7fffffff;
    const Int4 magnitude = (Int4) v & magnitudeMask;
    const Int4 finite = magnitude < 0x7f800000; // not infinite, not NaN

    // Written as selections, which the compiler makes maximum and minimum instructions of.
    const Float4 low = Float4 {} - inputLimit, high = Float4 {} + inputLimit;
    Float4 held = v < low ? low : v;
    held = held > high ? high : held;
    const Float4 out = (Float4) ((Int4) held & finite);

    const Int4 outMagnitude = (Int4) out & magnitudeMask;
    peakBits = outMagnitude > peakBits ? outMagnitude : peakBits;
    return out;
}
} // namespace detail

// Guards n samples in place (see above) and returns the largest magnitude among them.
inline float guardInput (float* x, int n) noexcept
{
    Int4 peak4 {};
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        Float4 v;
        std::memcpy (&v, x + i, sizeof (v));
        v = detail::guardFour (v, peak4);
        std::memcpy (x + i, &v, sizeof (v));
    }
    if (i < n)
    {
        Float4 v {};
        std::memcpy (&v, x + i, sizeof (float) * (size_t) (n - i));
        v = detail::guardFour (v, peak4);
        std::memcpy (x + i, &v, sizeof (float) * (size_t) (n - i));
    }

    std::int32_t peak = 0;
    for (int l = 0; l < 4; ++l)
        peak = peak4[l] > peak ? peak4[l] : peak;
    float result;
    std::memcpy (&result, &peak, sizeof (result));
    return result;
}

} // namespace brimlow
