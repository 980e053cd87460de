#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// For the per-sample code whose state should stay in the caller's registers.
// BRIMLOW_INLINE_LAMBDA goes between a lambda's parameters and its body.
#if defined(__GNUC__) || defined(__clang__)
#define BRIMLOW_ALWAYS_INLINE inline __attribute__ ((always_inline))
#define BRIMLOW_INLINE_LAMBDA __attribute__ ((always_inline))
#else
#define BRIMLOW_ALWAYS_INLINE inline
#define BRIMLOW_INLINE_LAMBDA
#endif

namespace brimlow
{

inline constexpr double pi = 3.14159265358979323846;
inline constexpr float piF = 3.14159265358979323846f;

// Highest cutoff any filter may be designed for at this rate.
inline double maxFilterFrequency (double rate)
{
    return rate < 44100.0 ? 0.43 * rate : 19000.0;
}

// One-pole glide coefficient for 10 ms at the design rate (volume, Power and Mix smoothers).
inline float tenMillisecondGlide (double designRate)
{
    return std::exp (-2.0f * piF / (0.01f * static_cast<float> (designRate)));
}

// A time in milliseconds as a number of samples at the rate (not rounded).
inline double millisecondsToSamples (double ms, double rate)
{
    return ms * rate * 0.001;
}

// One-pole coefficient exp(-1 / samples) for a time constant in milliseconds (the noise gate's
// envelope, gain and crest-factor followers).
inline float timeConstantCoefficient (double ms, double rate)
{
    return static_cast<float> (std::exp (-1.0 / millisecondsToSamples (ms, rate)));
}

// Log-pot law: (81^x - 1) / 80, so 0 -> 0, 0.5 -> 0.1, 1 -> 1.
inline float audioTaper (float x)
{
    return 0.0125f * std::pow (81.0f, x) - 0.0125f;
}

// Round to nearest, halves to even (the plug-in framework's rounding, so fade lengths match it).
inline int roundToInt (double value)
{
    const double shifted = value + 6755399441055744.0;
    std::int64_t bits;
    std::memcpy (&bits, &shifted, sizeof (bits));
    return static_cast<int> (static_cast<std::int32_t> (bits & 0xffffffff));
}

} // namespace brimlow
