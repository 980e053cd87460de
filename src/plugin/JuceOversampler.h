#pragma once

#include "dsp/Oversampler.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <memory>

namespace brimlow
{
// The engine's oversampler: the framework's half-band polyphase IIR stages, two channels, one
// cascade per factor, with their fractional latency (the engine delays the dry path to match it).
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
    using Oversampling = juce::dsp::Oversampling<float>;
    Oversampling& stagesFor (int factor) const;

    std::array<std::unique_ptr<Oversampling>, 4> cascades; // by oversamplingFactorIndex
    std::array<float*, 2> upChannels {};
};
} // namespace brimlow
