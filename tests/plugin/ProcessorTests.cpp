#include "ProcessorFixture.h"

#include <gtest/gtest.h>

namespace brimlow::test
{

TEST (Processor, AcceptsMonoAndStereoWithMatchingInputOnly)
{
    BrimlowProcessor p;
    using Set = juce::AudioChannelSet;
    struct Case { Set in, out; bool ok; };
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::createLCR(), Set::createLCR(), false },
        { Set::disabled(), Set::stereo(), false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), c.ok) << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST (Processor, IdentityAndHostFacingDefaults)
{
    BrimlowProcessor p;
    EXPECT_EQ (p.getName(), "The Brimlow");
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_TRUE (p.getProgramName (0).isEmpty());
    EXPECT_EQ (p.getBypassParameter(), nullptr);
    EXPECT_EQ (p.editorWidth, 700);
    EXPECT_EQ (p.editorHeight, 600);
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
}

TEST (Processor, MonoRunsTheSameModelAsStereoChannelZero)
{
    for (bool hq : { false, true })
    {
        SCOPED_TRACE (hq ? "HQ on" : "HQ off");
        ProcessorFixture mono (1), stereo (2);
        for (auto* f : { &mono, &stereo })
            f->processor->hqParam->setValue (hq ? 1.0f : 0.0f);
        auto a = mono.sine (4800, 0.5f);
        auto b = stereo.sine (4800, 0.5f);
        mono.process (a);
        stereo.process (b);
        EXPECT_EQ (maxAbsDifference (a, b, 0), 0.0f); // the same arithmetic, one channel or a pair
        EXPECT_GT (a.getMagnitude (0, 0, 4800), 0.01f);
    }
}

// Host bypass passes the input through, delayed by the latency the plug-in reports (none without
// HQ), so that a bypass toggle lines up with the processed signal and a parallel bus does not comb.
TEST (Processor, BypassDelaysTheInputByTheReportedLatency)
{
    for (const float hq : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (hq);
        ProcessorFixture f;
        f.processor->hqParam->setValue (hq);
        auto before = f.sine (2400, 0.7f);
        f.process (before);
        const int latency = f.processor->getLatencySamples();
        EXPECT_EQ (latency > 0, hq != 0.0f);

        const long first = f.phaseIndex;
        auto output = f.sine (512, 0.7f);
        juce::MidiBuffer midi;
        f.processor->processBlockBypassed (output, midi);

        float worst = 0.0f;
        for (int i = 0; i < 512; ++i)
        {
            const auto t = (double) (first + i - latency);
            const auto expected = 0.7f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * t / 48000.0);
            for (int ch = 0; ch < 2; ++ch)
                worst = std::max (worst, std::abs (output.getSample (ch, i) - expected));
        }
        EXPECT_LT (worst, 1e-6f) << "latency " << latency;
        EXPECT_EQ (f.processor->getLatencySamples(), latency);
    }
}

// What was written last before the first prepare is kept, from a state or from the host directly.
TEST (Processor, ValuesSetBeforeTheFirstPrepareAreKept)
{
    BrimlowProcessor p;
    juce::XmlElement state ("TheBrimlow_Preset");
    state.setAttribute ("Gain", 0.8);
    p.readStateXml (state); // as setStateInformation would, before the host prepares
    p.prepareToPlay (44100.0, 64);
    EXPECT_FLOAT_EQ (p.gainParam->getValue(), 0.8f);

    BrimlowProcessor fresh;
    fresh.gainParam->setValue (0.8f); // a host write before activation
    fresh.prepareToPlay (44100.0, 64);
    EXPECT_FLOAT_EQ (fresh.gainParam->getValue(), 0.8f);
}

} // namespace brimlow::test
