// The circuit as the host drives it: HQ and its latency, circuit types, the gate, and input a
// host should never send but sometimes does.

#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <iostream>
#include <limits>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace brimlow::test
{

namespace
{
bool isNormalOrZero (float x)
{
    return std::isfinite (x) && (x == 0.0f || std::abs (x) >= std::numeric_limits<float>::min());
}
} // namespace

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

// With Mix at 0 the output is the dry path alone, which in HQ is delayed by the oversampler's
// fractional latency so that it lines up with the wet signal.
TEST (CircuitProcessor, HqDelaysTheDryPathByTheFractionalLatency)
{
    ProcessorFixture f (2, 48000.0, 256);
    f.processor->mixParam->setValue (0.0f);
    f.processor->hqParam->setValue (1.0f);
    auto warmUp = f.sine (4800, 0.3f, 220.0);
    f.process (warmUp);

    juce::dsp::Oversampling<float> reference (2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false, false);
    const double latency = reference.getLatencyInSamples();
    ASSERT_GT (latency, 0.5);

    const long first = f.phaseIndex;
    auto buffer = f.sine (2048, 0.3f, 220.0);
    f.process (buffer);

    double worst = 0.0;
    for (int i = 0; i < 2048; ++i)
    {
        const double t = (double) (first + i) - latency;
        const double expected = 0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * t / 48000.0);
        worst = std::max (worst, std::abs (expected - buffer.getSample (0, i)));
        worst = std::max (worst, std::abs (expected - buffer.getSample (1, i)));
    }
    EXPECT_LT (worst, 2e-4) << "latency " << latency; // linear interpolation of a 220 Hz sine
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

// A type switch does its work at the start of the block that sees it: the circuit fades in from
// silence again, and re-selecting the type in effect changes nothing.
TEST (CircuitProcessor, TypeSwitchFadesInAndReselectingDoesNot)
{
    auto firstWetSample = [] (float newType)
    {
        ProcessorFixture f;
        f.settle (0.1);
        setParameterRealValue (*f.processor->circuitTypeParam, newType);
        juce::AudioBuffer<float> dc (2, f.block);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (dc.getWritePointer (ch), 0.2f, f.block);
        f.process (dc);
        return std::abs (dc.getSample (0, 0));
    };
    const float switched = firstWetSample (1.0f);
    const float same = firstWetSample (0.0f);
    EXPECT_LT (switched, 0.2f * same);
    EXPECT_GT (same, 1e-3f);
}

TEST (CircuitProcessor, GateIsOnlyCalledAboveTheThreshold)
{
    // A burst then silence: with the gate off the circuit's tail rings on; gated, it is cut.
    auto tailEnergy = [] (float gate)
    {
        ProcessorFixture f;
        f.processor->noiseGateParam->setValue (gate);
        f.settle (0.2);
        juce::AudioBuffer<float> quiet (2, 24000);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 24000; ++i)
                quiet.setSample (ch, i, 1e-4f * (float) std::sin (0.3 * i));
        f.process (quiet);
        return quiet.getRMSLevel (0, 19200, 4800);
    };
    const float off = tailEnergy (0.0f);
    EXPECT_EQ (tailEnergy (0.0009f), off);
    EXPECT_LT (tailEnergy (0.5f), 0.01f * off);
}

// What a strict validator does: every rate, block size, type and HQ setting gives clean output.
TEST (CircuitProcessor, OutputIsFiniteAndFreeOfSubnormalsEverywhere)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
        for (int block : { 64, 1024 })
            for (int type : { 0, 1, 2 })
                for (float hq : { 0.0f, 1.0f })
                {
                    ProcessorFixture f (2, rate, block);
                    setParameterRealValue (*f.processor->circuitTypeParam, (float) type);
                    f.processor->hqParam->setValue (hq);
                    f.processor->gainParam->setValue (1.0f);
                    f.processor->noiseGateParam->setValue (0.3f);
                    auto loud = f.sine (block * 6, 0.9f);
                    f.process (loud);
                    juce::AudioBuffer<float> silence (2, block * 6);
                    silence.clear();
                    f.process (silence);
                    for (auto* b : { &loud, &silence })
                        for (int ch = 0; ch < 2; ++ch)
                            for (int i = 0; i < b->getNumSamples(); ++i)
                                ASSERT_TRUE (isNormalOrZero (b->getSample (ch, i)))
                                    << rate << " Hz, block " << block << ", type " << type << ", HQ " << hq;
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

// Instances at one rate share one set of clipper tables: the first prepare solves them (for the
// rate and its HQ double), the others find them; after a rate change the old ones are not solved
// again while any instance still holds them.
TEST (CircuitProcessor, InstancesAtOneRateSolveTheirTablesOnce)
{
    const int before = brimlow::ClipTableBank::cacheBuildCount();
    std::vector<std::unique_ptr<ProcessorFixture>> instances;
    for (int i = 0; i < 10; ++i)
        instances.push_back (std::make_unique<ProcessorFixture> (2, 47000.0, 128));
    EXPECT_EQ (brimlow::ClipTableBank::cacheBuildCount() - before, 2); // 47 and 94 kHz

    instances[0]->processor->prepareToPlay (23500.0, 128); // 47 kHz is still held by the others
    instances[1]->processor->prepareToPlay (47000.0, 128);
    EXPECT_EQ (brimlow::ClipTableBank::cacheBuildCount() - before, 3); // 23.5 kHz only

    // Playing one instance leaves the shared records as they were for the next.
    auto a = instances[2]->sine (2048, 0.5f);
    auto b = a;
    instances[2]->process (a);
    instances[3]->process (b);
    for (int i = 0; i < a.getNumSamples(); ++i)
        ASSERT_EQ (a.getSample (0, i), b.getSample (0, i)) << i;
}

// Any float a host hands over, however absurd, gives a finite output inside the circuit's own
// limits, and the pedal plays normally again right after it.
TEST (CircuitProcessor, AbsurdSamplesGiveBoundedOutputAndTheSoundComesBack)
{
    const float spikes[] = { 2.2e37f, -std::numeric_limits<float>::max(), 1.0e6f };
    for (float inputGainDb : { 0.0f, 24.0f })
        for (float hq : { 0.0f, 1.0f })
            for (float mix : { 1.0f, 0.5f })
                for (int type : { 0, 1, 2 })
                {
                    SCOPED_TRACE ("IGAIN " + juce::String (inputGainDb) + " dB, HQ " + juce::String (hq) + ", Mix "
                                  + juce::String (mix) + ", type " + juce::String (type));
                    ProcessorFixture f (2, 48000.0, 512), reference (2, 48000.0, 512);
                    for (auto* p : { f.processor.get(), reference.processor.get() })
                    {
                        setParameterRealValue (*p->inputGainParam, inputGainDb);
                        setParameterRealValue (*p->circuitTypeParam, (float) type);
                        p->hqParam->setValue (hq);
                        p->mixParam->setValue (mix);
                    }
                    f.settle (0.05);
                    reference.settle (0.05);

                    auto hit = f.sine (512, 0.2f);
                    reference.sine (512, 0.2f);
                    for (int i = 0; i < 3; ++i)
                        hit.setSample (0, 100 + 50 * i, spikes[i]), hit.setSample (1, 300, spikes[i]);
                    f.process (hit);

                    for (int b = 0; b < 8; ++b)
                    {
                        auto next = f.sine (512, 0.2f);
                        auto expected = reference.sine (512, 0.2f);
                        f.process (next);
                        reference.process (expected);
                        for (auto* buffer : { &hit, &next })
                            for (int ch = 0; ch < 2; ++ch)
                                for (int i = 0; i < 512; ++i)
                                    ASSERT_TRUE (std::isfinite (buffer->getSample (ch, i))
                                                 && std::abs (buffer->getSample (ch, i)) <= 1100.0f)
                                        << "block " << b << " sample " << i << ": " << buffer->getSample (ch, i);
                        if (b >= 1) // one block on, the pedal plays as if nothing had happened
                            EXPECT_LT (maxAbsDifference (next, expected, 0), 0.1f) << "block " << b;
                    }
                }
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

// HQ toggled under a sustained note: the largest step between two output samples around the
// switch stays within a small multiple of the steady signal's own largest step.
TEST (CircuitProcessor, HqSwitchDoesNotClick)
{
    for (const float from : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (from == 0.0f ? "HQ on" : "HQ off");
        ProcessorFixture f (2, 48000.0, 256);
        f.processor->hqParam->setValue (from);
        auto warmUp = f.sine (14400, 0.1f, 110.0);
        f.process (warmUp);

        auto largestStep = [] (const juce::AudioBuffer<float>& b, float previous)
        {
            float worst = 0.0f;
            for (int i = 0; i < b.getNumSamples(); ++i)
            {
                worst = std::max (worst, std::abs (b.getSample (0, i) - previous));
                previous = b.getSample (0, i);
            }
            return worst;
        };

        auto steady = f.sine (4800, 0.1f, 110.0);
        f.process (steady);
        const float steadyStep = largestStep (steady, steady.getSample (0, 0));

        f.processor->hqParam->setValue (1.0f - from);
        auto across = f.sine (4800, 0.1f, 110.0);
        f.process (across);
        const float switchStep = largestStep (across, steady.getSample (0, steady.getNumSamples() - 1));

        std::cout << "[ figure ] HQ " << (from == 0.0f ? "on" : "off") << ": steady largest step " << steadyStep
                  << ", across the switch " << switchStep << std::endl;
        EXPECT_LT (switchStep, 2.0f * steadyStep);
    }
}

} // namespace brimlow::test
