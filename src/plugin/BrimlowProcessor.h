#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "dsp/PedalEngine.h"
#include "plugin/JuceOversampler.h"
#include "plugin/PedalParameter.h"
#include "news/NewsFeed.h"
#include "storage/PresetSession.h"

#include <array>
#include <atomic>
#include <memory>

namespace brimlow
{

class BrimlowProcessor : public juce::AudioProcessor
{
public:
    // The news service defaults to this build's settings; tests pass a local one.
    explicit BrimlowProcessor (brimlow::NewsService newsService = brimlow::NewsService::fromBuild());
    ~BrimlowProcessor() override;

    //==============================================================================
    const juce::String getName() const override { return JucePlugin_Name; }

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
    void useExactCircuit (bool exact) { engine.useExactCircuit (exact); }

    // State document shared by the host state and the preset files.
    // The state document into an element; a user preset while presets.writingUserPreset is set.
    void writeStateXml (juce::XmlElement& element);
    void readStateXml (const juce::XmlElement& element);
    bool loadPresetFile (const juce::File& file); // false when the file is missing or not a preset

    // Settings file and the start-up preset search; message thread or the
    // thread that constructs the processor.
    void loadSettings();
    void saveSettings();
    void loadStartupPreset();

    // Installs the factory bank this copy of the plug-in carries into the presets folder's Factory/
    // when that is missing or older; why it could not be done goes into factoryBankNotice.
    void installFactoryBank();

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

    // The settings record and the preset bookkeeping of this instance, which outlive the editor.
    PresetSession presets;

    // News feed: newsEnabled is the stored choice at construction; the feed's state is read by
    // the editor's timer on the message thread. Destroyed first.
    bool newsEnabled = false;
    std::unique_ptr<brimlow::NewsFeed> newsfeed;

    bool isHqActive() const noexcept { return engine.isHqActive(); }

    // How many times the host rate HQ runs the circuit at: 2 (the default), 4, 8 or 16. Chosen per
    // instance and kept in the host's project, not in presets. Any thread but the audio thread (a new
    // factor may solve its clipper tables first); other numbers are ignored. The audio thread takes
    // the factor up at the start of a block, as a switch of HQ itself.
    void setHqFactor (int factor);
    int getHqFactor() const noexcept { return hqFactor.load (std::memory_order_relaxed); }

private:
    // The parameters into the engine's settings: HQ in every block, the rest when a write raised
    // parametersChanged. Audio thread (and prepareToPlay).
    void readSettings();
    // What the engine did that the host and the editor are told: latency and circuit type.
    void reportEngineState();

    void addParameters();
    // The state document, with or without the project's window size and HQ switch.
    void writeStateDocument (juce::XmlElement& element, bool withProjectSettings);
    // Set by loadPresetFile while it applies a preset: presets never restore size or HQ.
    bool readingPresetFile = false;

    // When setStateInformation last ran: only a document read soon after restores size and HQ.
    juce::uint32 setStateTime = 0;

    JuceOversampler oversampler;
    PedalEngine engine { oversampler };
    PedalSettings settings;         // audio thread only
    std::atomic<int> hqFactor { defaultHqFactor };
    unsigned reportedTypeChanges = 0; // audio thread only

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrimlowProcessor)
};

} // namespace brimlow
