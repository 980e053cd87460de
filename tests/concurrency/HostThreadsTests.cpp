// A host drives the plug-in from several threads at once: the audio thread runs processBlock,
// automation arrives from two other threads, a background thread saves and restores the state and
// loads presets, and the message thread runs the editor and its timers. Built with ThreadSanitizer
// (scripts/build.sh --tsan), a data race anywhere in that fails the run.

#include "plugin/BrimlowProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace brimlow::test
{

namespace
{
const char* const presetText = R"(<?xml version="1.0" encoding="UTF-8"?>
<TheBrimlow_Preset presetName="Threads" majorVersion="1" minorVersion="0" revisionVersion="0"
    Power="1.0" Gain="0.8" Tone="0.3" Volume="0.6" InputGain="0.5" OutputGain="0.5" Mix="0.9"
    HQ="1.0" NoiseGate="0.2" CircuitType="2"/>
)";

struct Counters
{
    std::atomic<long> blocks { 0 }, otherTrackBlocks { 0 }, nonFinite { 0 }, automation { 0 }, stateRoundTrips { 0 }, presetLoads { 0 };
};

TEST (HostThreads, AudioAutomationStatePresetsAndEditorAtOnce)
{
    auto processor = std::make_unique<BrimlowProcessor>();
    processor->prepareToPlay (48000.0, 512);

    const auto preset = juce::File::createTempFile (".aup");
    ASSERT_TRUE (preset.replaceWithText (presetText));

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);

    std::atomic<bool> stop { false };
    Counters counted;
    auto& parameters = processor->getParameters();

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 2048);
        juce::MidiBuffer midi;
        juce::Random random (1);
        while (! stop)
        {
            const int n = 1 + random.nextInt (2048);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, 0, n);
            processor->processBlock (view, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    if (! std::isfinite (view.getSample (ch, i)))
                        ++counted.nonFinite;
            ++counted.blocks;
        }
    });

    // Another instance on another track, processed on a worker thread of its own; instances
    // share the circuit's prebuilt tables.
    auto otherTrack = std::make_unique<BrimlowProcessor>();
    std::thread otherAudio ([&]
    {
        otherTrack->prepareToPlay (48000.0, 256);
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::Random random (4);
        for (int block = 0; ! stop; ++block)
        {
            if (block % 8 == 0)
            {
                otherTrack->hqParam->setValue (random.nextBool() ? 1.0f : 0.0f);
                otherTrack->circuitTypeParam->setValue ((float) random.nextInt (3) / 23.0f);
            }
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (ch, i, random.nextFloat() - 0.5f);
            otherTrack->processBlock (buffer, midi);
            ++counted.otherTrackBlocks;
        }
    });

    // Two automation sources: one as a host's automation lane (notifying the listeners, with
    // gestures), one as a controller writing values straight in.
    auto automate = [&] (int seed, bool notify)
    {
        return std::thread ([&, seed, notify]
        {
            juce::Random random (seed);
            while (! stop)
            {
                auto* parameter = parameters[random.nextInt (parameters.size())];
                const float value = random.nextFloat();
                if (notify)
                {
                    parameter->beginChangeGesture();
                    parameter->setValueNotifyingHost (value);
                    parameter->endChangeGesture();
                }
                else
                {
                    parameter->setValue (value);
                }
                ++counted.automation;
                std::this_thread::yield();
            }
        });
    };
    auto lane = automate (2, true);
    auto controller = automate (3, false);

    // A host saving its project in the background, restoring it, and loading presets.
    std::thread state ([&]
    {
        while (! stop)
        {
            juce::MemoryBlock saved;
            processor->getStateInformation (saved);
            processor->setStateInformation (saved.getData(), (int) saved.getSize());
            ++counted.stateRoundTrips;
            processor->loadPresetFile (preset);
            ++counted.presetLoads;
        }
    });

    // The message thread: the editor's timers, the user dragging the window's corner, and the host
    // asking for parameter texts.
    const auto end = juce::Time::getMillisecondCounter() + 1500;
    for (int step = 0; juce::Time::getMillisecondCounter() < end; ++step)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        editor->setSize (step % 2 == 0 ? 840 : 700, step % 2 == 0 ? 720 : 600);
        for (auto* parameter : parameters)
            juce::ignoreUnused (parameter->getCurrentValueAsText());
        juce::ignoreUnused (processor->getCircuitName());
    }

    stop = true;
    for (auto* t : { &audio, &otherAudio, &lane, &controller, &state })
        t->join();
    processor->editorBeingDeleted (editor.get()); // as a host's wrapper does
    editor.reset();

    EXPECT_GT (counted.blocks.load(), 0);
    EXPECT_GT (counted.otherTrackBlocks.load(), 0);
    EXPECT_GT (counted.automation.load(), 0);
    EXPECT_GT (counted.stateRoundTrips.load(), 0);
    EXPECT_GT (counted.presetLoads.load(), 0);
    EXPECT_EQ (counted.nonFinite.load(), 0);

    // Whatever the interleaving, the processor is left in a state it can give back and read.
    juce::MemoryBlock first, second;
    processor->getStateInformation (first);
    processor->setStateInformation (first.getData(), (int) first.getSize());
    processor->getStateInformation (second);
    EXPECT_EQ (first, second);

    preset.deleteFile();
}
} // namespace

} // namespace brimlow::test
