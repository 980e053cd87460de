#pragma once

#include "dsp/DspMath.h"

#include <algorithm>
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

    int fold (int i) const noexcept
    {
        if (i >= length) i -= length;
        if (i < 0) i += length;
        return i;
    }

    std::vector<float> buffer = std::vector<float> (1, 0.0f);
    int length = 1;
    int writeIndex = 0;
};
} // namespace brimlow
