// The shipped VST3 bundle, loaded through JUCE's hosting as a DAW would load it.

#include "BuiltBundles.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brimlow::test
{

namespace
{
using hosttest::loadBuilt;
using hosttest::parameterNamed;

// The sample index restarts at 0 on each call, so successive blocks hold the same samples instead
// of one continuous tone: 512 samples at 48000 Hz cover 3.52 periods of 330 Hz, which leaves a
// jump at the block boundary. Both channels of a stereo block are identical.
juce::AudioBuffer<float> sineBlock (int channels, int n, double rate, float amplitude = 0.3f)
{
    juce::AudioBuffer<float> b (channels, n);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < n; ++i)
            b.setSample (ch, i, brimlow::test::sineSample (i, rate, 330.0, amplitude));
    return b;
}
} // namespace

TEST (Vst3Bundle, DescribesItselfToTheHost)
{
    auto p = loadBuilt();
    ASSERT_NE (p, nullptr);
    const auto d = p->getPluginDescription();
    EXPECT_EQ (d.name, "The Brimlow");
    EXPECT_EQ (d.manufacturerName, "Velmora");
    EXPECT_EQ (d.category, "Fx|Distortion");
    EXPECT_EQ (d.version, "1.0.1");
    EXPECT_FALSE (d.isInstrument);
    EXPECT_FALSE (p->acceptsMidi());
    EXPECT_EQ (p->getTailLengthSeconds(), 0.0);
}

TEST (Vst3Bundle, OffersTheTenParametersWithTheirTexts)
{
    auto p = loadBuilt();
    ASSERT_NE (p, nullptr);

    // The row order is part of the check: row i is compared with the host's parameter i, so
    // reordering the plug-in's parameters fails here even if names and texts stay the same.
    struct Row { const char* name; const char* defaultText; };
    const Row rows[] = {
        { "Power", "On" }, { "Gain", "50.0 %" }, { "Tone", "50.0 %" }, { "Volume", "50.0 %" },
        { "Input Gain", "0.0 dB" }, { "Output Gain", "0.0 dB" }, { "Mix", "100.0 %" },
        { "HQ", "Off" }, { "Noise Gate", "0.0 %" }, { "Circuit Type", "Default" },
    };

    const auto& params = p->getParameters();
    ASSERT_GE (params.size(), 10); // the wrapper may add its own host-bypass parameter after ours
    p->prepareToPlay (48000.0, 512);
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ (params[i]->getName (100), rows[i].name);
        EXPECT_EQ (params[i]->getCurrentValueAsText(), rows[i].defaultText) << rows[i].name;
        EXPECT_TRUE (params[i]->isAutomatable());
    }

    auto* inputGain = parameterNamed (*p, "Input Gain");
    ASSERT_NE (inputGain, nullptr);
    // getText formats the normalised value it is given and leaves the parameter where it is.
    // TextEntryTakesBackEveryShownTextThroughVst3 checks the opposite direction, "-6.0 dB" to
    // 0.375.
    EXPECT_EQ (inputGain->getText (0.375f, 100), "-6.0 dB");
}

TEST (Vst3Bundle, ProcessesStereoAndMonoWithoutLatency)
{
    for (int channels : { 2, 1 })
    {
        SCOPED_TRACE (channels);
        auto p = loadBuilt();
        ASSERT_NE (p, nullptr);
        const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        // The layout has to be settled before prepareToPlay, and the buffers below have exactly
        // this many channels, so a refusal ends the test.
        ASSERT_TRUE (p->setBusesLayout (layout));

        p->prepareToPlay (48000.0, 512);
        juce::MidiBuffer midi;
        float peak = 0.0f;
        // 40 blocks of 512 samples are 20480 samples, about 0.43 s; the peak is gathered over all
        // of them, so a quiet start does not fail the test.
        for (int b = 0; b < 40; ++b)
        {
            // processBlock writes its output over the input, so each round needs a new block.
            auto buffer = sineBlock (channels, 512, 48000.0);
            p->processBlock (buffer, midi);
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < 512; ++i)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
            peak = std::max (peak, buffer.getMagnitude (0, 512));
        }
        EXPECT_GT (peak, 0.01f);
        EXPECT_EQ (p->getLatencySamples(), 0);
        p->releaseResources();
    }
}

TEST (Vst3Bundle, RefusesMismatchedLayouts)
{
    auto p = loadBuilt();
    ASSERT_NE (p, nullptr);
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    // This only asks whether mono in and stereo out would be accepted; the instance keeps its
    // current layout.
    EXPECT_FALSE (p->checkBusesLayoutSupported (layout));
}

} // namespace brimlow::test
