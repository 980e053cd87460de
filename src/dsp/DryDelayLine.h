#pragma once

#include "dsp/DspMath.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace brimlow
{
// Delays the dry signal by the oversampler's (fractional) latency so that it lines up with the
// wet signal in the Mix and Power blends. Storage is reserved up front; design() never allocates
// as long as the requested length fits the reserved capacity.
class DryDelayLine
{
public:
    void reserve (int maximumLength) { buffer.resize ((size_t) std::max (1, maximumLength), 0.0f); }

    // Sets the length to 10 ms at the design rate, clears the line and rewinds the write index.
    void design (double designRate)
    {
        length = std::clamp ((int) millisecondsToSamples (10.0, designRate), 1, (int) buffer.size());
        std::fill (buffer.begin(), buffer.end(), 0.0f);
        writeIndex = 0;
        zerosWritten = length;
    }

    // The write index runs from 1 to length: a write at length wraps to the start.
    void write (float x) noexcept
    {
        const int i = writeIndex < length ? writeIndex : 0;
        buffer[(size_t) i] = x;
        writeIndex = i + 1;
    }

    // A block through the line: each sample is read at the delay before the input is written, as
    // read and write one by one would. in and out may be the same buffer.
    void process (const float* in, float* out, int numSamples, float delay) noexcept
    {
        const bool zeroIn = isZero (in, numSamples);
        if (zeroIn && zerosWritten >= length)
        {
            skipZeros (numSamples);
            std::fill (out, out + numSamples, 0.0f);
            return;
        }
        countZeros (zeroIn, numSamples);
        for (int i = 0; i < numSamples; ++i)
        {
            const float x = in[i];
            out[i] = readAt (positionOf (delay));
            write (x);
        }
    }

    // process() for two lines at once. Lines designed together and fed alike stand at the same
    // place, so the place is worked out once for both; otherwise each runs on its own.
    static void processPair (DryDelayLine& a, DryDelayLine& b, const float* const* in, float* const* out, int numSamples,
                             float delay) noexcept
    {
        if (a.length != b.length || a.writeIndex != b.writeIndex)
        {
            a.process (in[0], out[0], numSamples, delay);
            b.process (in[1], out[1], numSamples, delay);
            return;
        }
        const bool zeroA = isZero (in[0], numSamples), zeroB = isZero (in[1], numSamples);
        if (zeroA && zeroB && a.zerosWritten >= a.length && b.zerosWritten >= b.length)
        {
            a.skipZeros (numSamples);
            b.skipZeros (numSamples);
            std::fill (out[0], out[0] + numSamples, 0.0f);
            std::fill (out[1], out[1] + numSamples, 0.0f);
            return;
        }
        a.countZeros (zeroA, numSamples);
        b.countZeros (zeroB, numSamples);
        for (int i = 0; i < numSamples; ++i)
        {
            const float xa = in[0][i], xb = in[1][i];
            const Position p = a.positionOf (delay);
            out[0][i] = a.readAt (p);
            out[1][i] = b.readAt (p);
            a.write (xa);
            b.write (xb);
        }
    }

    // Linear interpolation between the two samples around the fractional delay.
    float read (float delay) const noexcept { return readAt (positionOf (delay)); }

    int getLength() const noexcept { return length; }

private:
    // The two samples around a fractional delay and the share of the later one.
    struct Position
    {
        int i0, i1;
        float f;
    };

    Position positionOf (float delay) const noexcept
    {
        const auto len = (float) length;
        auto p = (float) writeIndex - delay;
        if (p >= len) p -= len;
        if (p < 0.0f) p += len;

        const auto i0 = (int) p;
        return { fold (i0), fold (i0 + 1), p - (float) i0 };
    }

    float readAt (const Position& p) const noexcept
    {
        return (1.0f - p.f) * buffer[(size_t) p.i0] + p.f * buffer[(size_t) p.i1];
    }

    // Silence through a line that holds nothing but silence reads as silence wherever the delay
    // falls, so it only moves the write index. Zeros are +0 to the bit: a line holding -0 reads it
    // back as -0, which the full path keeps.
    static bool isZero (const float* x, int n) noexcept
    {
        // In runs of 16 that the compiler can keep in registers; a played block stops at the first.
        for (int start = 0; start < n; start += 16)
        {
            std::uint32_t any = 0;
            for (int i = start; i < std::min (start + 16, n); ++i)
            {
                std::uint32_t bits;
                std::memcpy (&bits, x + i, sizeof (bits));
                any |= bits;
            }
            if (any != 0)
                return false;
        }
        return true;
    }

    // How many of the latest writes were zeros, up to the length: the whole line is zeros at length.
    // Written before the block goes in, so that it also holds when in and out are one buffer.
    void countZeros (bool zeroIn, int numSamples) noexcept
    {
        zerosWritten = zeroIn ? std::min (length, zerosWritten + numSamples) : 0;
    }

    // numSamples writes of zeros into a line of zeros.
    void skipZeros (int numSamples) noexcept
    {
        const int next = writeIndex < length ? writeIndex : 0; // where the next write goes
        writeIndex = (int) (((long long) next + numSamples - 1) % length) + 1;
    }

    int fold (int i) const noexcept
    {
        if (i >= length) i -= length;
        if (i < 0) i += length;
        return i;
    }

    std::vector<float> buffer = std::vector<float> (1, 0.0f);
    int length = 1;
    int writeIndex = 0;
    int zerosWritten = 1; // of the line's one zero
};
} // namespace brimlow
