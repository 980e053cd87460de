#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace Steinberg::Vst
{
class IAudioProcessor;
}

namespace brimlow
{
// Loads a plug-in bundle (VST3 or LV2) through JUCE's hosting, the way a DAW does.
// Returns nullptr and fills errorMessage when the bundle cannot be loaded.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::File& bundle,
                                                       const juce::String& formatName,
                                                       double sampleRate,
                                                       int blockSize,
                                                       juce::String& errorMessage);

// The latency the plug-in reports for its current settings. A VST3 plug-in built with JUCE
// announces a change from its own message thread, so the host's copy (getLatencySamples) lags
// behind until the host's message loop runs; this asks the plug-in's audio processor directly.
int getReportedLatency (juce::AudioPluginInstance& instance);

// getReportedLatency for every block of a render: the plug-in's audio processor is looked up once
// (each look-up goes through the host's extension queries, which cost far more than the block).
class LatencyReader
{
public:
    explicit LatencyReader (juce::AudioPluginInstance& instance);
    ~LatencyReader();

    int read() const;

private:
    juce::AudioPluginInstance& instance;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;

    JUCE_DECLARE_NON_COPYABLE (LatencyReader)
};

// The plug-in's own state block (what its getStateInformation writes), read from and written to
// a hosted instance through the wrapping of its format (a VST3 component state, an LV2 state
// property). Both return false and fill errorMessage when the instance's state has no such block.
bool getPluginState (juce::AudioPluginInstance& instance, juce::MemoryBlock& state, juce::String& errorMessage);
bool setPluginState (juce::AudioPluginInstance& instance, const juce::MemoryBlock& state, juce::String& errorMessage);
} // namespace brimlow
