#pragma once

// Two doubles side by side (one SSE2 register on x86-64, one NEON register on arm64), two floats
// side by side, and the exponential the clipper's table build uses, written once for plain values
// and for pairs so that each lane of a pair gets exactly what a plain value would.

#include <cstdint>
#include <cstring>

namespace brimlow
{

using Double2 = double __attribute__ ((vector_size (16)));
using Bits2 = std::uint64_t __attribute__ ((vector_size (16)));
using Float2 = float __attribute__ ((vector_size (8)));
using FloatBits2 = std::uint32_t __attribute__ ((vector_size (8)));
using Float4 = float __attribute__ ((vector_size (16)));
using Int4 = std::int32_t __attribute__ ((vector_size (16)));

inline std::uint64_t bitsOf (double x)
{
    std::uint64_t b;
    std::memcpy (&b, &x, sizeof (b));
    return b;
}

inline double fromBits (std::uint64_t b)
{
    double x;
    std::memcpy (&x, &b, sizeof (x));
    return x;
}

// Vector casts between types of one size keep the bits.
inline Bits2 bitsOf (Double2 x) { return (Bits2) x; }
inline Double2 fromBits (Bits2 b) { return (Double2) b; }

inline Double2 absLanes (Double2 x) { return fromBits (bitsOf (x) & (~Bits2 {} >> 1)); }

// Lane-wise mask ? a : b, the mask from a lane-wise comparison.
template <class Mask>
inline Double2 select (Mask mask, Double2 a, Double2 b)
{
    const Bits2 m = (Bits2) mask;
    return fromBits ((bitsOf (a) & m) | (bitsOf (b) & ~m));
}

template <class Mask>
inline bool anyLane (Mask mask) { return (mask[0] | mask[1]) != 0; }

// Float and double conversions, rounding to nearest, for plain values and pairs alike.
inline double toDouble (float x) { return static_cast<double> (x); }
inline float toFloat (double x) { return static_cast<float> (x); }
inline Double2 toDouble (Float2 x) { return __builtin_convertvector (x, Double2); }
inline Float2 toFloat (Double2 x) { return __builtin_convertvector (x, Float2); }

// mask ? a : b, lane by lane, for a pair of floats; the mask comes from comparing pairs.
template <class Mask>
inline Float2 pick (Mask mask, Float2 a, Float2 b)
{
    const FloatBits2 m = __builtin_convertvector (mask, FloatBits2);
    return (Float2) (((FloatBits2) a & m) | ((FloatBits2) b & ~m));
}

// mask ? a : b, lane by lane, for four floats; the mask from comparing fours.
inline Float4 pick (Int4 mask, Float4 a, Float4 b)
{
    return (Float4) (((Int4) a & mask) | ((Int4) b & ~mask));
}

// Lane l of a pair, or the plain value itself.
inline float laneOf (float x, int) { return x; }
inline double laneOf (double x, int) { return x; }
inline float laneOf (Float2 x, int l) { return x[l]; }
inline double laneOf (Double2 x, int l) { return x[l]; }
inline void setLane (float& x, int, float value) { x = value; }
inline void setLane (double& x, int, double value) { x = value; }
inline void setLane (Float2& x, int l, float value) { x[l] = value; }
inline void setLane (Double2& x, int l, double value) { x[l] = value; }

// e^x for |x| < 700, within 2 units in the last place of the library's exp (most results equal it,
// nearly all the rest one unit off). x = k ln2 + r with |r| <= ln2 / 2; e^r from its Taylor series
// to r^12, summed in pairs so that the chain of dependent operations stays short; 2^k straight into
// the exponent bits.
template <class V>
inline V polyExp (V x)
{
    constexpr double log2e = 1.4426950408889634;
    constexpr double shifter = 6755399441055744.0; // 1.5 * 2^52: adding it rounds to an integer
    constexpr double ln2High = 6.93147180369123816490e-01; // low bits zero: k * ln2High is exact
    constexpr double ln2Low = 1.90821492927058770002e-10;

    const V t = x * log2e + shifter;
    const V k = t - shifter;
    const V r = (x - k * ln2High) - k * ln2Low;

    const V r2 = r * r;
    const V r4 = r2 * r2;
    const V c23 = 1.0 / 2.0 + r * (1.0 / 6.0);
    const V c45 = 1.0 / 24.0 + r * (1.0 / 120.0);
    const V c67 = 1.0 / 720.0 + r * (1.0 / 5040.0);
    const V c89 = 1.0 / 40320.0 + r * (1.0 / 362880.0);
    const V c1011 = 1.0 / 3628800.0 + r * (1.0 / 39916800.0);
    const V c812 = (c89 + r2 * c1011) + r4 * (1.0 / 479001600.0);
    const V c47 = c45 + r2 * c67;
    const V expm1 = r + r2 * (c23 + r2 * (c47 + r4 * c812));

    // The low bits of t hold k; k + 1023 shifted into the exponent field is 2^k.
    const auto scale = fromBits ((bitsOf (t) + (std::uint64_t { 1023 } - bitsOf (shifter))) << 52);
    return (1.0 + expm1) * scale;
}

} // namespace brimlow
