/*
 * Gives DSP tests a denormal-flushing scope, repeatable input signals and two strict ways to
 * compare floats. The signal builders return rate * seconds samples, truncated, and keep no state
 * between calls. The scope object changes only the current thread's floating-point mode, so it
 * must live on the thread that does the processing.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace velmora::test
{

// Flush-to-zero and denormals-are-zero for a scope, as the plug-in runs its audio.
class ScopedFlushDenormals
{
public:
#if defined(__x86_64__) || defined(__i386__)
    // Bit 15 (0x8000) flushes denormal results and bit 6 (0x0040) reads denormal inputs as zero;
    // the OR keeps the rounding mode and exception masks.
    ScopedFlushDenormals() : saved (_mm_getcsr()) { _mm_setcsr (saved | 0x8040u); }
    ~ScopedFlushDenormals() { _mm_setcsr (saved); }

private:
    unsigned saved;
#elif defined(__aarch64__)
    ScopedFlushDenormals()
    {
        asm volatile ("mrs %0, fpcr" : "=r"(saved));
        // Bit 24 is FPCR's flush-to-zero bit.
        const std::uint64_t flushing = saved | (1ull << 24);
        asm volatile ("msr fpcr, %0" : : "r"(flushing));
    }
    ~ScopedFlushDenormals() { asm volatile ("msr fpcr, %0" : : "r"(saved)); }

private:
    std::uint64_t saved;
#endif
};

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
        // Phase accumulates across notes, so a pitch change causes no jump in the waveform; only
        // the envelope restarts.
        phase += 2.0 * 3.141592653589793 * f / rate;
        const double tone = std::sin (phase) + 0.4 * std::sin (2.0 * phase) + 0.2 * std::sin (3.0 * phase);
        out[i] = static_cast<float> (level * std::exp (-4.0 * t) * tone) + 1e-4f * noise (rng);
    }
    return out;
}

inline std::vector<float> sine (double rate, double frequency, double seconds, float amplitude)
{
    std::vector<float> out (static_cast<size_t> (rate * seconds));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = amplitude * static_cast<float> (std::sin (2.0 * 3.141592653589793 * frequency * static_cast<double> (i) / rate));
    return out;
}

// Unlike ==, this tells 0.0 from -0.0 and matches NaNs with identical bits.
inline bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }
inline bool sameBits (double a, double b) { return std::memcmp (&a, &b, sizeof (double)) == 0; }

// Distance in representable floats (same-sign values; 0 when equal).
inline std::int64_t ulpDistance (float a, float b)
{
    auto key = [] (float f)
    {
        std::int32_t i;
        std::memcpy (&i, &f, sizeof (i));
        // Negative floats map to descending keys: -0.0 gives 0, like +0.0, and the smallest
        // negative denormal gives -1. The 64-bit result keeps the later subtraction from
        // overflowing.
        return i < 0 ? static_cast<std::int64_t> (INT32_MIN) - i : static_cast<std::int64_t> (i);
    };
    const std::int64_t d = key (a) - key (b);
    return d < 0 ? -d : d;
}

} // namespace velmora::test
