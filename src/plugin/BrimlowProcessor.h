#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "dsp/CircuitChannel.h"
#include "dsp/ClipTableBank.h"
#include "dsp/DryDelayLine.h"
#include "dsp/Glide.h"
#include "dsp/NoiseGate.h"
#include "plugin/PedalParameter.h"
#include "news/NewsFeed.h"
#include "storage/PresetSession.h"

#include <array>
#include <atomic>
#include <memory>

namespace brimlow
{

class BrimlowProcessor : public juce::AudioProcessor,
                                 public brimlow::PresetSession
{
public:
    // The news service defaults to this build's settings; tests pass a local one.
    explicit BrimlowProcessor (brimlow::NewsService newsService = brimlow::NewsService::fromBuild());
    ~BrimlowProcessor() override;

    //==============================================================================
    const juce::String getName() const override { return "The Brimlow"; }

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    void reset() override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    // For tests, before prepareToPlay: solve the clipper the exact (slow) way, the reference the fast
    // path is measured against.
    void useExactCircuit (bool exact) { exactCircuit = exact; }

    // State document shared by the host state and the preset files.
    void writeStateXml (juce::XmlElement& element) override;
    void readStateXml (const juce::XmlElement& element);
    bool loadPresetFile (const juce::File& file) override; // false when the file is missing or not a preset

    // Settings file and the start-up preset search; message thread or the
    // thread that constructs the processor.
    void loadSettings();
    void saveSettings();
    void loadStartupPreset();

    // Name of the circuit type in effect ("Default", "Hot" or "Fat").
    juce::String getCircuitName() const { return circuitName.load(); }

    //==============================================================================
    // Parameters by role (owned by the AudioProcessor base).
    PedalParameter* powerParam = nullptr;
    PedalParameter* gainParam = nullptr;
    PedalParameter* toneParam = nullptr;
    PedalParameter* volumeParam = nullptr;
    PedalParameter* inputGainParam = nullptr;
    PedalParameter* outputGainParam = nullptr;
    PedalParameter* mixParam = nullptr;
    PedalParameter* hqParam = nullptr;
    PedalParameter* noiseGateParam = nullptr;
    PedalParameter* circuitTypeParam = nullptr;

    // Raised by every parameter write, taken back at the start of a block.
    std::atomic<bool> parametersChanged { true };

    // Circuit type in effect; circuitTypeChanged is raised on the audio thread and taken by the editor.
    std::atomic<int> currentCircuitType { 0 };
    std::atomic<const char*> circuitName { "" };
    std::atomic<bool> circuitTypeChanged { false };

    // Editor size, kept here so that it outlives a closed window and goes into the host state.
    // Written by the editor on the message thread, read by a host saving on any thread.
    std::atomic<int> editorWidth { 700 };
    std::atomic<int> editorHeight { 600 };

    // The settings record and the preset bookkeeping (presetName, writingUserPreset,
    // pluginSettings, currentPresetFile, initPresetFile, presetModified, storedPresetIndex)
    // come from brimlow::PresetSession.

    // News feed: newsEnabled is the stored choice at construction; the feed's state is read by
    // the editor's timer on the message thread. Destroyed first.
    bool newsEnabled = false;
    std::unique_ptr<brimlow::NewsFeed> newsfeed;

    bool isHqActive() const noexcept { return hqActive; }

private:
    // Circuit: parameters -> circuit values, the per-sample chain, and the design for a rate.
    // Audio thread only (designCircuit also from prepareToPlay).
    void updateFromParameters();
    void processCircuit (juce::dsp::AudioBlock<float>& block);
    void designCircuit (double designRate);

    void addParameters();
    // The state document, with or without the project's window size and HQ switch.
    void writeStateDocument (juce::XmlElement& element, bool withProjectSettings);
    void processSlice (juce::AudioBuffer<float>& buffer, int start, int numSamples);
    void blendDryAndWet (juce::AudioBuffer<float>& buffer, int start, int numSamples, int numChannels);
    void applyNoiseGate (juce::AudioBuffer<float>& buffer, int start, int numSamples, int numChannels);
    void declickSwitch (juce::AudioBuffer<float>& buffer, int start, int numSamples, int numChannels);
    const brimlow::ClipTableBank& bankFor (double designRate) const;

    // Set by loadPresetFile while it applies a preset: presets never restore size or HQ.
    bool readingPresetFile = false;

    // Until the first prepareToPlay designs the circuit.
    bool firstPrepare = true;

    // When setStateInformation last ran: only a document read soon after restores size and HQ.
    juce::uint32 setStateTime = 0;

    int lastAppliedCircuitType = -1;
    bool hqActive = false;
    bool redesignedSinceUpdate = false; // audio thread only

    // Takes the step out of the output at an HQ switch (audio thread only).
    bool switchDeclickPending = false;
    int declickLength = 1, declickRemaining = 0;
    std::array<float, 2> declickOffset {}, lastOutput {};

    juce::dsp::Oversampling<float> oversampler;
    std::array<brimlow::CircuitChannel, 2> channels;
    std::array<brimlow::NoiseGate, 2> gates;
    brimlow::ClipTableBank hostRateBank, doubleRateBank;
    bool exactCircuit = false;

    juce::AudioBuffer<float> dryBuffer;
    std::array<brimlow::DryDelayLine, 2> dryDelayLines;
    brimlow::Glide powerFade, mixFade;

    float inputGain = 1.0f;
    float outputGain = 1.0f;
    bool gateEnabled = false;

    double lastSampleRate = 44100.0;
    int preparedBlockSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrimlowProcessor)
};

} // namespace brimlow
