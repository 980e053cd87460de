#pragma once

#include "dsp/DspMath.h"

#include <algorithm>
#include <vector>

namespace velmora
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
            out[i] = read (delay);
            write (x);
        }
    }

    // Linear interpolation between the two samples around the fractional delay.
    float read (float delay) const noexcept
    {
        const auto len = (float) length;
        auto p = (float) writeIndex - delay;
        if (p >= len) p -= len;
        if (p < 0.0f) p += len;

        auto i0 = (int) p;
        const auto f = p - (float) i0;
        auto i1 = i0 + 1;
        i0 = fold (i0);
        i1 = fold (i1);
        return (1.0f - f) * buffer[(size_t) i0] + f * buffer[(size_t) i1];
    }

    int getLength() const noexcept { return length; }

private:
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
} // namespace velmora
