#pragma once

#include "plugin/BrimlowProcessor.h"
#include "support/Signals.h"

#include <cmath>
#include <memory>

namespace brimlow::test
{

// A processor prepared with a given layout, rate and block size, fed with a test signal.
struct ProcessorFixture
{
    explicit ProcessorFixture (int numChannels = 2, double rate = 48000.0, int blockSize = 256, bool exactCircuit = false)
        : sampleRate (rate), block (blockSize)
    {
        processor->useExactCircuit (exactCircuit);
        const auto set = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        processor->setBusesLayout (layout);
        processor->prepareToPlay (sampleRate, block);
    }

    // Sine at the given amplitude, continuing its phase across calls.
    juce::AudioBuffer<float> sine (int numSamples, float amplitude = 0.1f, double frequency = 220.0)
    {
        juce::AudioBuffer<float> buffer (processor->getTotalNumInputChannels(), numSamples);
        for (int i = 0; i < numSamples; ++i, ++phaseIndex)
        {
            const auto v = brimlow::test::sineSample ((double) phaseIndex, sampleRate, frequency, amplitude);
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                buffer.setSample (ch, i, v);
        }
        return buffer;
    }

    // Processes the buffer in place in host-sized blocks.
    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        for (int start = 0; start < buffer.getNumSamples(); start += block)
        {
            const int n = juce::jmin (block, buffer.getNumSamples() - start);
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
            processor->processBlock (view, midi);
        }
    }

    // Runs a signal for the given time so that every glide has settled.
    void settle (double seconds = 0.3)
    {
        auto buffer = sine ((int) (seconds * sampleRate));
        process (buffer);
    }

    std::unique_ptr<BrimlowProcessor> processor = std::make_unique<BrimlowProcessor>();
    double sampleRate;
    int block;
    long phaseIndex = 0;
};

inline float maxAbsDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channel,
                               int start = 0)
{
    float worst = 0.0f;
    for (int i = start; i < a.getNumSamples(); ++i)
        worst = std::max (worst, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));
    return worst;
}

} // namespace brimlow::test
