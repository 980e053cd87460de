#pragma once

// Test signals and float comparisons shared by the tests and the benchmarks (plain C++).

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "dsp/FlushDenormals.h"

namespace brimlow::test
{

// Flush-to-zero and denormals-are-zero for a scope, as the plug-in runs its audio.
using brimlow::ScopedFlushDenormals;

// Plucked-string-like test signal: decaying notes with a few partials over a little noise.
inline std::vector<float> pluckedNotes (double rate, double seconds, float level = 0.5f, unsigned seed = 1)
{
    std::vector<float> out (static_cast<size_t> (rate * seconds));
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    const double notes[] = { 82.41, 110.0, 146.83, 196.0, 246.94, 329.63 };
    const size_t noteLength = static_cast<size_t> (rate * 0.35);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double> (i % noteLength) / rate;
        const double f = notes[(i / noteLength) % 6];
        phase += 2.0 * 3.141592653589793 * f / rate;
        const double tone = std::sin (phase) + 0.4 * std::sin (2.0 * phase) + 0.2 * std::sin (3.0 * phase);
        out[i] = static_cast<float> (level * std::exp (-4.0 * t) * tone) + 1e-4f * noise (rng);
    }
    return out;
}

// Sample number `index` of a sine that starts at phase 0.
inline float sineSample (double index, double rate, double frequency, float amplitude)
{
    return amplitude * static_cast<float> (std::sin (2.0 * 3.141592653589793 * frequency * index / rate));
}

inline std::vector<float> sine (double rate, double frequency, double seconds, float amplitude)
{
    std::vector<float> out (static_cast<size_t> (rate * seconds));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = sineSample (static_cast<double> (i), rate, frequency, amplitude);
    return out;
}

// A guitar-like signal at DI level at time t (seconds): a chord of three partials that decays
// and starts again every second (the benchmarks' signal).
inline float decayingChord (double t)
{
    const double env = std::exp (-3.0 * std::fmod (t, 1.0));
    return static_cast<float> (0.15 * env * (std::sin (2 * 3.141592653589793 * 82.4 * t) + 0.6 * std::sin (2 * 3.141592653589793 * 123.5 * t)
                                            + 0.4 * std::sin (2 * 3.141592653589793 * 164.8 * t)));
}

inline bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }
inline bool sameBits (double a, double b) { return std::memcmp (&a, &b, sizeof (double)) == 0; }

// Distance in representable floats (same-sign values; 0 when equal).
inline std::int64_t ulpDistance (float a, float b)
{
    auto key = [] (float f)
    {
        std::int32_t i;
        std::memcpy (&i, &f, sizeof (i));
        return i < 0 ? static_cast<std::int64_t> (INT32_MIN) - i : static_cast<std::int64_t> (i);
    };
    const std::int64_t d = key (a) - key (b);
    return d < 0 ? -d : d;
}

} // namespace brimlow::test
