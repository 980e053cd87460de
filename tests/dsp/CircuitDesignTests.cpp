/*
 * Checks the circuit design maths in two layers. The first tests compare the plain functions for
 * cutoffs and stage gains with fixed numbers for types 0 to 2. The later ones build a
 * ClipTableBank, design a CircuitChannel from it, set its knobs and read the coefficients back,
 * taking most expected values from those same functions. No audio is processed, so the channel is
 * seen as it stands right after setup.
 */
#include "dsp/CircuitChannel.h"

#include "support/Signals.h"

#include <gtest/gtest.h>

namespace brimlow
{
namespace
{

TEST (CircuitDesign, FixedCutoffsOfEachType)
{
    // The tolerances below are half a unit in the last digit written here: 0.005 for 23.15, 0.05
    // for 9645.8.
    const struct { int type; double inputHighpass, gainLowpass1, gainLowpass2, interstage, output; } cases[] = {
        { 0, 23.15, 9645.8, 3386.3, 159.15, 692.0 },
        { 1, 23.15, 9645.8, 3386.3, 159.15, 692.0 },
        { 2, 23.15, 1178.9, 482.3, 159.15, 612.1 },
    };
    for (const auto& c : cases)
    {
        const FixedCutoffs f = fixedCutoffs (circuitTypeTable[c.type].components);
        EXPECT_NEAR (f.inputHighpass, c.inputHighpass, 0.005) << c.type;
        EXPECT_NEAR (f.gainLowpass1, c.gainLowpass1, 0.05) << c.type;
        EXPECT_NEAR (f.gainLowpass2, c.gainLowpass2, 0.05) << c.type;
        EXPECT_NEAR (f.interstageHighpass, c.interstage, 0.005) << c.type;
        EXPECT_NEAR (f.outputLowpass, c.output, 0.05) << c.type;
    }
}

TEST (CircuitDesign, StageGainsAcrossTheGainKnob)
{
    const struct { int type; float inputAtFull, clipAtZero; } cases[] = {
        { 0, 52.580f, -2.0f }, { 1, 114.475f, -0.9565f }, { 2, 7.734f, -2.0f },
    };
    for (const auto& c : cases)
    {
        const CircuitComponents& comp = circuitTypeTable[c.type].components;
        EXPECT_EQ (inputStageGain (comp, 0.0f), 1.0f) << c.type;
        EXPECT_NEAR (inputStageGain (comp, 1.0f), c.inputAtFull, 5e-4f) << c.type;
        EXPECT_NEAR (clipStageGain (comp, 0.0f), c.clipAtZero, 5e-5f) << c.type;
        EXPECT_EQ (clipStageGain (comp, 1.0f), -22.0f) << c.type;
        // The clip stage inverts, so more gain means a more negative number: type 0 runs from -2
        // down to -22.
        EXPECT_LT (clipStageGain (comp, 0.7f), clipStageGain (comp, 0.3f)) << c.type;
    }
}

TEST (CircuitDesign, ToneCutoffsOfEachType)
{
    // The middle needs its own column because the sweep is not linear: type 1 gives 2617.1 at
    // half, far below the 8232.3 midway between its ends.
    const struct { int type; double at0, atHalf, at1; } cases[] = {
        { 0, 534.1, 1591.5, 2040.4 }, { 1, 549.1, 2617.1, 15915.5 }, { 2, 497.6, 2494.1, 15915.5 },
    };
    for (const auto& c : cases)
    {
        const CircuitType& t = circuitTypeTable[c.type];
        EXPECT_NEAR (toneCutoff (t.components, t.toneParallelSwitch, 0.0f), c.at0, 0.05) << c.type;
        EXPECT_NEAR (toneCutoff (t.components, t.toneParallelSwitch, 0.5f), c.atHalf, 0.05) << c.type;
        EXPECT_NEAR (toneCutoff (t.components, t.toneParallelSwitch, 1.0f), c.at1, 0.05) << c.type;
    }
}

float gFor (double cutoff, double rate)
{
    OnePoleSection s;
    // The rate goes in first because setCutoff derives g from it.
    s.rate = rate;
    s.setCutoff (static_cast<float> (cutoff));
    return s.g;
}

// A designed channel puts each cutoff into its own section at the design rate, clamped there.
TEST (CircuitDesign, ChannelCoefficientsForEachTypeAndRate)
{
    for (double rate : { 32000.0, 44100.0, 96000.0 })
    {
        ClipTableBank bank;
        // One bank serves all types at this rate, and it outlives each channel designed from it.
        bank.build (rate);
        for (int type = 0; type < circuitTypeCount; ++type)
        {
            CircuitChannel channel;
            channel.design (rate, bank, type);
            channel.setKnobs (1.0f, 1.0f, 0.5f);

            const CircuitType& t = circuitTypeTable[type];
            const FixedCutoffs f = fixedCutoffs (t.components);
            SCOPED_TRACE (testing::Message() << t.name << " at " << rate);
            EXPECT_STREQ (channel.getTypeName(), t.name);
            EXPECT_EQ (channel.getType(), type);
            EXPECT_EQ (channel.getClipMode(), type == 1 ? 3 : 2);
            EXPECT_EQ (channel.getInputHighpass().g, gFor (f.inputHighpass, rate));
            EXPECT_EQ (channel.getGainLowpass1().g, gFor (f.gainLowpass1, rate));
            EXPECT_EQ (channel.getGainLowpass2().g, gFor (f.gainLowpass2, rate));
            EXPECT_EQ (channel.getInterstageHighpass().g, gFor (f.interstageHighpass, rate));
            EXPECT_EQ (channel.getOutputLowpass().g, gFor (f.outputLowpass, rate));
            // getToneCutoff reports the unclamped value, so the limit is applied here. At 32000
            // types 1 and 2 ask for 15915.5 but their sections get 13760.
            EXPECT_EQ (channel.getToneLowpass().g, gFor (std::min (channel.getToneCutoff(), maxFilterFrequency (rate)), rate));
            EXPECT_EQ (channel.getInputStage().outputLowpass.g, gFor (maxFilterFrequency (rate), rate));
            EXPECT_EQ (channel.getClipStage().outputLowpass.g, gFor (maxFilterFrequency (rate), rate));
            EXPECT_EQ (channel.getAsymmetricClipper().dcBlock.g, gFor (5.0, rate));

            // These limits are float values widened to double; a plain 6.6 would fail the exact
            // comparison.
            EXPECT_EQ (channel.getInputStage().positiveLimit, 6.599999904632568);
            EXPECT_EQ (channel.getClipStage().negativeLimit, -6.5229997634887695);
            EXPECT_NEAR (channel.getInputStage().gain, inputStageGain (t.components, 1.0f), 0.0);
            EXPECT_EQ (channel.getClipStage().gain, -22.0);
            EXPECT_EQ (channel.getSolver().getCapacitorCoefficient(), capacitorCoefficient (rate));
            // At 44100 this is exp (-2 pi / 441), about 0.9859. Float arithmetic throughout keeps
            // the equality exact.
            EXPECT_EQ (channel.getVolumeCoefficient(), std::exp (-2.0f * piF / (0.01f * static_cast<float> (rate))));
            EXPECT_NEAR (channel.getVolumeTarget(), 0.1f, 1e-6f);
            // setKnobs moves only the target; the volume itself is still at 0 before the first
            // sample.
            EXPECT_EQ (channel.getVolume(), 0.0f);
        }
    }
}

TEST (CircuitDesign, TheHotToneReachesTheRateCeilingBelow44100)
{
    ClipTableBank bank;
    bank.build (32000.0);
    CircuitChannel channel;
    channel.design (32000.0, bank, 1);
    channel.setKnobs (0.5f, 1.0f, 0.5f);
    EXPECT_NEAR (channel.getToneCutoff(), 15915.5, 0.05);
    // 13760 is 0.43 of the rate and lies below the 15915.5 asked for, so the section holds the
    // ceiling's coefficient.
    EXPECT_EQ (channel.getToneLowpass().g, static_cast<float> (std::tan (pi * 13760.0 / 32000.0)));
}

} // namespace
} // namespace brimlow
