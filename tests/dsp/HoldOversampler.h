#pragma once

// A plain oversampler for the engine's tests, with a latency worked out by hand: up holds each host
// sample for `factor` samples; down averages `factor` samples that start one sample early, which
// gives ((factor - 1) x[n] + x[n - 1]) / factor for a signal the circuit passes unchanged: a delay
// of exactly 1 / factor of a host sample, the same as the engine's dry delay line interpolates.
// On top, the output can be held back by whole host samples, so that the latency rounds to more
// than 0. Crude filters (the hold lets images through), but a real path up and down.

#include "dsp/Oversampler.h"

#include <array>
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <vector>

namespace brimlow::test
{
class HoldOversampler final : public Oversampler
{
public:
    explicit HoldOversampler (int wholeSamplesOfDelay = 0) : wholeDelay (wholeSamplesOfDelay) {}

    void prepare (int maxHostSamples) override
    {
        for (auto& b : buffers)
            b.assign ((std::size_t) maxHostSamples * 16, 0.0f);
        for (auto& h : history)
            h.assign ((std::size_t) wholeDelay + 1, 0.0f);
        reset (0);
    }

    void reset (int) override
    {
        for (auto& h : history)
            std::fill (h.begin(), h.end(), 0.0f);
        previous = {};
        position = 0;
    }

    float latency (int factor) const override { return (float) wholeDelay + 1.0f / (float) factor; }

    float* const* up (int factor, const float* const* in, int numChannels, int n) override
    {
        assert ((std::size_t) (n * factor) <= buffers[0].size());
        for (int ch = 0; ch < numChannels; ++ch)
        {
            for (int i = 0; i < n; ++i)
                for (int k = 0; k < factor; ++k)
                    buffers[(std::size_t) ch][(std::size_t) (i * factor + k)] = in[ch][i];
            pointers[(std::size_t) ch] = buffers[(std::size_t) ch].data();
        }
        return pointers.data();
    }

    void down (int factor, float* const* out, int numChannels, int n) override
    {
        const std::size_t length = history[0].size();
        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto& b = buffers[(std::size_t) ch];
            auto& h = history[(std::size_t) ch];
            std::size_t p = position;
            for (int i = 0; i < n; ++i)
            {
                float sum = previous[(std::size_t) ch];
                for (int k = 0; k < factor - 1; ++k)
                    sum += b[(std::size_t) (i * factor + k)];
                previous[(std::size_t) ch] = b[(std::size_t) (i * factor + factor - 1)];
                h[p] = sum / (float) factor;
                p = (p + 1) % length;
                out[ch][i] = h[p]; // written wholeDelay samples ago
            }
            if (ch == numChannels - 1)
                position = p;
        }
    }

private:
    int wholeDelay;
    std::array<std::vector<float>, 2> buffers;
    std::array<std::vector<float>, 2> history;
    std::array<float, 2> previous {};
    std::array<float*, 2> pointers {};
    std::size_t position = 0;
};
} // namespace brimlow::test
