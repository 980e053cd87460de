#pragma once

#include "dsp/HalfBandCascade.h"
#include "dsp/Oversampler.h"

#include <array>

namespace brimlow
{
// The engine's oversampler: the framework's half-band polyphase IIR designs (its standard cascade,
// two channels), one cascade per factor, with their fractional latency (the engine delays the dry
// path to match it). The filtering itself runs in the circuit layer's HalfBandCascade, which gives
// the framework's own results to the bit with both channels and both paths of a stage side by side.
class JuceOversampler final : public Oversampler
{
public:
    JuceOversampler();

    void prepare (int maxHostSamples) override;
    void reset (int factor) override;
    float latency (int factor) const override;
    float* const* up (int factor, const float* const* in, int numChannels, int n) override;
    void down (int factor, float* const* out, int numChannels, int n) override;

private:
    HalfBandCascade& cascadeFor (int factor);

    std::array<HalfBandCascade, 4> cascades; // by oversamplingFactorIndex
    std::array<float, 4> latencies {};
    std::array<std::vector<HalfBandStageDesign>, 4> designs;
};
} // namespace brimlow
