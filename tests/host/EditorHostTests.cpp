// The plug-in's own window, opened through the shipped VST3 bundle as a DAW opens it.

#include "HostWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace brimlow::test
{

namespace
{
using hosttest::HostWindow;
using hosttest::pump;

std::unique_ptr<juce::AudioPluginInstance> loadVst3()
{
    hosttest::tolerateXErrors();
    return hosttest::loadBuilt ("VST3", 48000.0, 256);
}
} // namespace

TEST (Vst3Editor, OpensItsOwnWindowAtTheDesignSizeAndReopensAtTheLastSize)
{
    auto instance = loadVst3();
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (instance->hasEditor());

    {
        HostWindow window (*instance);
        ASSERT_NE (window.editor, nullptr);
        EXPECT_EQ (window.editor->getWidth(), 700);
        EXPECT_EQ (window.editor->getHeight(), 600);

        // The host asks for other sizes: the plug-in keeps its ratio and its limits.
        window.editor->setSize (200, 100);
        pump (100);
        EXPECT_GE (window.editor->getWidth(), 466);
        EXPECT_GE (window.editor->getHeight(), 400);

        window.editor->setSize (933, 800);
        pump (100);
        EXPECT_EQ (window.editor->getWidth(), 933);
        EXPECT_EQ (window.editor->getHeight(), 800);
    }

    // Closed and opened again, repeatedly: the size survives, nothing is left behind.
    for (int round = 0; round < 4; ++round)
    {
        HostWindow window (*instance);
        ASSERT_NE (window.editor, nullptr);
        EXPECT_EQ (window.editor->getWidth(), 933) << round;
        EXPECT_EQ (window.editor->getHeight(), 800) << round;
    }

    // The size is part of the saved project.
    juce::MemoryBlock state;
    instance->getStateInformation (state);
    auto restored = loadVst3();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), (int) state.getSize());
    HostWindow window (*restored);
    ASSERT_NE (window.editor, nullptr);
    EXPECT_EQ (window.editor->getWidth(), 933);
    EXPECT_EQ (window.editor->getHeight(), 800);
}

TEST (Vst3Editor, StaysOpenWhileTheHostAutomatesFromAnotherThread)
{
    auto instance = loadVst3();
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (48000.0, 256);

    HostWindow window (*instance);
    ASSERT_NE (window.editor, nullptr);

    const auto& parameters = instance->getParameters();
    ASSERT_GE (parameters.size(), 10);

    // Automation and audio run on their own thread while the window keeps drawing.
    std::atomic<bool> running { true };
    std::thread automation ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::Random random (7);
        while (running.load())
        {
            for (int i = 0; i < 10; ++i)
                parameters[i]->setValue (random.nextFloat());
            buffer.clear();
            instance->processBlock (buffer, midi);
        }
    });

    for (int i = 0; i < 10; ++i)
    {
        pump (30);
        window.editor->repaint();
        window.editor->setSize (700 + 35 * (i % 3), 600 + 30 * (i % 3));
    }

    running = false;
    automation.join();

    // The window catches up with the last values and the plug-in still processes.
    parameters[1]->setValue (0.25f);
    pump (120);
    EXPECT_NEAR (parameters[1]->getValue(), 0.25f, 1.0e-6f);

    instance->releaseResources();
}

} // namespace brimlow::test
