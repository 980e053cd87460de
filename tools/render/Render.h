#pragma once

#include "state/ParameterText.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

namespace brimlow
{
// Where the audio comes from: a file reader or a buffer in memory (the demo riff).
class AudioSource
{
public:
    static std::unique_ptr<AudioSource> fromReader (std::unique_ptr<juce::AudioFormatReader> reader);
    // The file JUCE opened with reader: decoded by the tool itself where it can (WavFileSource.h),
    // else through the reader.
    static std::unique_ptr<AudioSource> fromFile (const juce::File& file, std::unique_ptr<juce::AudioFormatReader> reader);
    static std::unique_ptr<AudioSource> fromBuffer (juce::AudioBuffer<float> buffer, double sampleRate);

    virtual ~AudioSource() = default;
    virtual int getNumChannels() const = 0;
    virtual double getSampleRate() const = 0;
    virtual juce::int64 getLength() const = 0;
    // Reads numSamples from position into channels 0..getNumChannels()-1 of dest, from sample 0.
    virtual bool read (juce::AudioBuffer<float>& dest, int numSamples, juce::int64 position) = 0;
};

struct ParameterSetting
{
    const ParameterInfo* parameter;
    float value; // own units
};

// What every render of a run shares: the plug-in, how it is set up, and the output format.
struct RenderSetup
{
    juce::File bundle;
    juce::String formatName = "VST3";
    int blockSize = 512;
    juce::MemoryBlock presetState;  // the plug-in's own state block; empty for none
    std::vector<ParameterSetting> settings; // applied after the preset, in order
    int hqFactor = 0;               // HQ factor for the plug-in's state (2, 4, 8, 16); 0 leaves it
    int bitsPerSample = 24;         // 16, 24 or 32 (float)
};

struct RenderReport
{
    float inputPeak = 0.0f, outputPeak = 0.0f;
    double inputRms = 0.0, outputRms = 0.0;
    int latencySamples = 0;
    double audioSeconds = 0.0;
    double processingSeconds = 0.0;
};

// A hosted plug-in prepared for one source: loaded, laid out, preset and settings applied.
class HostedPedal
{
public:
    // Returns nullptr and fills error when the plug-in does not load or cannot be set up.
    static std::unique_ptr<HostedPedal> create (const RenderSetup& setup, double sampleRate, int numChannels,
                                                juce::String& error);

    // Processes the source into a WAV file written through a temporary file; with a plot file,
    // also draws the input and output. progress (0..1) is called now and then.
    bool render (AudioSource& source, const juce::File& output, const juce::File& plot,
                 const juce::String& plotTitle, const juce::String& plotSubtitle,
                 const std::function<void (double)>& progress, RenderReport& report, juce::String& error);

    // The plug-in's current state as a preset document (no window size, no isHQ).
    std::unique_ptr<juce::XmlElement> getPresetDocument (juce::String& error);

private:
    HostedPedal (const RenderSetup& setup, std::unique_ptr<juce::AudioPluginInstance> instance,
                 double sampleRate, int sourceChannels, int processChannels);

    RenderSetup setup;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    double sampleRate;
    int sourceChannels, processChannels;
};

// The plug-in's state block for a preset file's document; false with a reason when it is none.
bool readPresetFile (const juce::File& file, juce::MemoryBlock& state, juce::String& error);
} // namespace brimlow
