#include "plugin/JuceOversampler.h"

#include <juce_dsp/juce_dsp.h>

namespace brimlow
{
namespace
{
// One path pair as the framework designs it: a half-band lowpass of the given transition width and
// stopband, split into its direct and delayed allpass chains.
HalfBandPaths halfBandPaths (float transitionWidth, float stopbandDb)
{
    const auto structure =
        juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (transitionWidth, stopbandDb);
    HalfBandPaths paths;
    for (int i = 0; i < structure.directPath.size(); ++i)
        paths.direct.push_back (structure.directPath.getObjectPointer (i)->coefficients[0]);
    for (int i = 1; i < structure.delayedPath.size(); ++i) // the first is the path's plain delay
        paths.delayed.push_back (structure.delayedPath.getObjectPointer (i)->coefficients[0]);
    return paths;
}

// The framework's standard (not maximum-quality) cascade of IIR stages: the first, at the host rate,
// with half the transition width of the later ones, each later stage with 8 dB less stopband.
std::vector<HalfBandStageDesign> standardCascade (int stages)
{
    std::vector<HalfBandStageDesign> cascade;
    for (int n = 0; n < stages; ++n)
    {
        const float narrowing = n == 0 ? 0.5f : 1.0f;
        cascade.push_back ({ halfBandPaths (0.12f * narrowing, -70.0f + 8.0f * (float) n),
                             halfBandPaths (0.15f * narrowing, -60.0f + 8.0f * (float) n) });
    }
    return cascade;
}
} // namespace

JuceOversampler::JuceOversampler()
{
    // 2x is the framework's standard half-band pair, as HQ has always been; the higher factors
    // cascade the framework's stages too. Its own oversampler reports the latency.
    using Oversampling = juce::dsp::Oversampling<float>;
    for (size_t i = 0; i < cascades.size(); ++i)
    {
        designs[i] = standardCascade ((int) i + 1);
        latencies[i] = Oversampling (2, i + 1, Oversampling::filterHalfBandPolyphaseIIR, false, false).getLatencyInSamples();
    }
}

HalfBandCascade& JuceOversampler::cascadeFor (int factor)
{
    const int index = oversamplingFactorIndex (factor);
    jassert (index >= 0);
    return cascades[(size_t) juce::jmax (0, index)];
}

void JuceOversampler::prepare (int maxHostSamples)
{
    for (size_t i = 0; i < cascades.size(); ++i)
    {
        [[maybe_unused]] const bool fits = cascades[i].prepare (designs[i], maxHostSamples);
        jassert (fits);
    }
}

void JuceOversampler::reset (int factor)
{
    cascadeFor (factor).reset();
}

float JuceOversampler::latency (int factor) const
{
    const int index = oversamplingFactorIndex (factor);
    jassert (index >= 0);
    return latencies[(size_t) juce::jmax (0, index)];
}

float* const* JuceOversampler::up (int factor, const float* const* in, int numChannels, int n)
{
    return cascadeFor (factor).up (in, numChannels, n);
}

void JuceOversampler::down (int factor, float* const* out, int numChannels, int n)
{
    cascadeFor (factor).down (out, numChannels, n);
}
} // namespace brimlow
