#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace brimlow
{
// Loads a plug-in bundle (VST3 or LV2) through JUCE's hosting, the way a DAW does.
// Returns nullptr and fills errorMessage when the bundle cannot be loaded.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::File& bundle,
                                                       const juce::String& formatName,
                                                       double sampleRate,
                                                       int blockSize,
                                                       juce::String& errorMessage);
} // namespace brimlow
