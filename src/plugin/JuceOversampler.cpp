#include "plugin/JuceOversampler.h"

namespace brimlow
{
JuceOversampler::Oversampling& JuceOversampler::stagesFor (int factor)
{
    jassert (factor == 2);
    juce::ignoreUnused (factor);
    return twice;
}

const JuceOversampler::Oversampling& JuceOversampler::stagesFor (int factor) const
{
    return const_cast<JuceOversampler&> (*this).stagesFor (factor);
}

void JuceOversampler::prepare (int maxHostSamples)
{
    twice.initProcessing ((size_t) maxHostSamples);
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
    // The buffer holds two channels whatever the bus; only those the block fills are handed on.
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
