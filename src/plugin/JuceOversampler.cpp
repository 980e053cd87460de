#include "plugin/JuceOversampler.h"

namespace brimlow
{
JuceOversampler::JuceOversampler()
{
    // 2x is the framework's standard half-band pair, as HQ has always been. The higher factors
    // cascade the framework's stages too.
    for (size_t i = 0; i < cascades.size(); ++i)
        cascades[i] = std::make_unique<Oversampling> (2, i + 1, Oversampling::filterHalfBandPolyphaseIIR, false, false);
}

JuceOversampler::Oversampling& JuceOversampler::stagesFor (int factor) const
{
    const int index = oversamplingFactorIndex (factor);
    jassert (index >= 0);
    return *cascades[(size_t) juce::jmax (0, index)];
}

void JuceOversampler::prepare (int maxHostSamples)
{
    for (auto& cascade : cascades)
        cascade->initProcessing ((size_t) maxHostSamples);
}

void JuceOversampler::reset (int factor)
{
    stagesFor (factor).reset();
}

float JuceOversampler::latency (int factor) const
{
    return stagesFor (factor).getLatencyInSamples();
}

float* const* JuceOversampler::up (int factor, const float* const* in, int numChannels, int n)
{
    const juce::dsp::AudioBlock<const float> block (in, (size_t) numChannels, (size_t) n);
    // The buffers hold two channels whatever the bus; only those the block fills are handed on.
    auto upBlock = stagesFor (factor).processSamplesUp (block);
    for (size_t ch = 0; ch < upChannels.size(); ++ch)
        upChannels[ch] = (int) ch < numChannels ? upBlock.getChannelPointer (ch) : nullptr;
    return upChannels.data();
}

void JuceOversampler::down (int factor, float* const* out, int numChannels, int n)
{
    juce::dsp::AudioBlock<float> block (out, (size_t) numChannels, (size_t) n);
    stagesFor (factor).processSamplesDown (block);
}
} // namespace brimlow
