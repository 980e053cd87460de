// The engine as the host reaches it through the parameters: the latency it is told, the circuit
// type the editor shows, automation from other threads and in-between values. The sound itself is
// tested on the engine (tests/dsp/PedalEngineTests.cpp).

#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

namespace brimlow::test
{

TEST (CircuitProcessor, HqReportsTheOversamplerLatencyInTheBlockWhereItIsSeen)
{
    ProcessorFixture f;
    f.settle (0.05);
    EXPECT_EQ (f.processor->getLatencySamples(), 0);

    f.processor->hqParam->setValue (1.0f);
    auto one = f.sine (f.block);
    f.process (one);
    EXPECT_TRUE (f.processor->isHqActive());
    const int hqLatency = f.processor->getLatencySamples();
    EXPECT_GT (hqLatency, 0);

    f.processor->hqParam->setValue (0.0f);
    auto two = f.sine (f.block);
    f.process (two);
    EXPECT_EQ (f.processor->getLatencySamples(), 0);
}

TEST (CircuitProcessor, CircuitTypeNamesFollowTheParameter)
{
    ProcessorFixture f;
    struct Step { float type; const char* name; bool changed; };
    const Step steps[] = {
        { 1.0f, "Hot", true },
        { 2.0f, "Fat", true },
        { 2.2f, "Fat", false }, // rounds to the type in effect
        { 7.0f, "Fat", true },  // undefined types keep the previous circuit and name
        { 0.0f, "Default", true },
    };
    for (const auto& s : steps)
    {
        f.processor->circuitTypeChanged = false;
        setParameterRealValue (*f.processor->circuitTypeParam, s.type);
        auto b = f.sine (f.block);
        f.process (b);
        EXPECT_EQ (f.processor->getCircuitName(), s.name) << s.type;
        EXPECT_EQ (f.processor->circuitTypeChanged.load(), s.changed) << s.type;
        EXPECT_EQ (f.processor->currentCircuitType.load(), juce::roundToInt (s.type));
    }
}

TEST (CircuitProcessor, SurvivesParameterWritesFromAnotherThread)
{
    ProcessorFixture f (2, 48000.0, 128);
    std::atomic<bool> stop { false };
    std::thread automation ([&]
    {
        std::mt19937 rng (42);
        std::uniform_real_distribution<float> u (0.0f, 1.0f);
        auto& params = f.processor->getParameters();
        while (! stop.load())
            params[(int) (rng() % 10)]->setValue (u (rng));
    });

    for (int b = 0; b < 300; ++b)
    {
        auto buffer = f.sine (128, 0.5f);
        f.process (buffer);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 128; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
    }
    stop = true;
    automation.join();
}

// Automation may leave HQ at an in-between value: that is HQ on, designed once, not a redesign
// (and a fade from silence) in every block.
TEST (CircuitProcessor, InBetweenHqValueIsHqOnWithoutRedesigns)
{
    auto render = [] (float hq)
    {
        ProcessorFixture f;
        f.processor->hqParam->setValue (hq);
        auto b = f.sine (f.block * 20, 0.3f);
        f.process (b);
        return b;
    };
    const auto on = render (1.0f);
    const auto between = render (0.5f);
    EXPECT_EQ (maxAbsDifference (on, between, 0), 0.0f);
    EXPECT_EQ (maxAbsDifference (on, between, 1), 0.0f);
    EXPECT_GT (between.getMagnitude (0, between.getNumSamples() - 256, 256), 0.01f);
}

// Every redesign re-derives what the knobs set (stage gains, tone, gate), even when the change
// flag was already taken by an earlier block.
TEST (CircuitProcessor, AnHqSwitchReDerivesTheKnobValues)
{
    auto render = [] (bool flagAlreadyTaken)
    {
        ProcessorFixture f;
        f.processor->gainParam->setValue (0.0f);
        f.processor->toneParam->setValue (0.9f);
        f.processor->noiseGateParam->setValue (0.3f);
        f.settle (0.05);
        f.processor->hqParam->setValue (1.0f);
        if (flagAlreadyTaken)
            f.processor->parametersChanged = false;
        auto b = f.sine (f.block * 20, 0.3f);
        f.process (b);
        return b;
    };
    const auto expected = render (false);
    const auto raced = render (true);
    EXPECT_EQ (maxAbsDifference (expected, raced, 0), 0.0f);
    EXPECT_EQ (maxAbsDifference (expected, raced, 1), 0.0f);
}

} // namespace brimlow::test
