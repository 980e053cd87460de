/*
 * Checks the parameter layer that hosts and the command-line tools share: ranges and defaults,
 * value text, text entry, and what a write does. Values reach a parameter normalised to 0 ... 1
 * and are shown in real units, so the expected numbers here are mostly positions within a range.
 * The lookup helper fetches a parameter by id from a processor that each test builds for itself,
 * so nothing carries over between tests. Preparing the processor matters only where a circuit type
 * name is shown or where sound is processed.
 */
#include "state/ParameterText.h"
#include "plugin/BrimlowProcessor.h"

#include <gtest/gtest.h>

#include <limits>

namespace brimlow::test
{

namespace
{
struct ParameterRow
{
    // The id is what a host or tool addresses, and it differs from the display name: "VOL" is
    // shown as "Volume".
    const char* id;
    const char* name;
    // The range is in real units but the default is a position within it: 0.5 on -24 ... 24 is 0
    // dB, and 0.5 on 0 ... 100 is 50 %.
    float start, end, defaultNormalised;
};

// Row order is the parameter index order, because the first test compares row i with parameter i.
// A parameter that is added or moved needs its row at the same place.
const ParameterRow parameterTable[] = {
    { "POWER", "Power", 0.0f, 1.0f, 1.0f },
    { "GAIN", "Gain", 0.0f, 100.0f, 0.5f },
    { "TONE", "Tone", 0.0f, 100.0f, 0.5f },
    { "VOL", "Volume", 0.0f, 100.0f, 0.5f },
    { "IGAIN", "Input Gain", -24.0f, 24.0f, 0.5f },
    { "OGAIN", "Output Gain", -24.0f, 24.0f, 0.5f },
    { "MIX", "Mix", 0.0f, 100.0f, 1.0f },
    { "HQ", "HQ", 0.0f, 1.0f, 0.0f },
    { "GATE", "Noise Gate", 0.0f, 100.0f, 0.0f },
    { "MODS", "Circuit Type", 0.0f, 23.0f, 0.0f },
};

// Scans the processor's list and compares ids. The reference stays valid only as long as the
// processor lives, and an unknown id throws, so a typing error in a case table fails the test
// instead of dereferencing null.
PedalParameter& parameter (BrimlowProcessor& p, const juce::String& id)
{
    for (auto* param : p.getParameters())
        if (auto* withId = dynamic_cast<PedalParameter*> (param); withId != nullptr && withId->paramID == id)
            return *withId;
    throw std::runtime_error ("no parameter " + id.toStdString());
}
} // namespace

TEST (Parameters, SetMatchesTheTableInIndexOrder)
{
    BrimlowProcessor p;
    const auto& params = p.getParameters();
    // Fatal on purpose: the loop below indexes both the list and the table up to 9.
    ASSERT_EQ (params.size(), 10);

    for (int i = 0; i < 10; ++i)
    {
        const auto& row = parameterTable[i];
        SCOPED_TRACE (row.id);
        auto* param = dynamic_cast<PedalParameter*> (params[i]);
        ASSERT_NE (param, nullptr);
        EXPECT_EQ (param->paramID, row.id);
        EXPECT_EQ (param->getName (4), row.name); // never shortened
        EXPECT_EQ (param->range.start, row.start);
        EXPECT_EQ (param->range.end, row.end);
        // No step and no skew means a plain linear mapping, (value - start) / (end - start). The
        // fractions expected in the other tests depend on it.
        EXPECT_EQ (param->range.interval, 0.0f);
        EXPECT_EQ (param->range.skew, 1.0f);
        EXPECT_FLOAT_EQ (param->getDefaultValue(), row.defaultNormalised);
        EXPECT_FLOAT_EQ (param->getValue(), row.defaultNormalised);
        EXPECT_TRUE (param->getLabel().isEmpty());
        EXPECT_TRUE (param->isAutomatable());
        EXPECT_FALSE (param->isMetaParameter());
        EXPECT_FALSE (param->isDiscrete());
        EXPECT_EQ (param->getCategory(), juce::AudioProcessorParameter::genericParameter);
    }
}

TEST (Parameters, ValueTextCarriesTheUnit)
{
    BrimlowProcessor p;
    p.prepareToPlay (48000.0, 256); // applies the circuit type, so MODS has a name

    // The value is normalised: 0.375 for IGAIN is -24 + 0.375 * 48 = -6 dB, and 1.9 / 23 for MODS
    // is type 1.9, shown as type 2.
    struct Case { const char* id; float value; const char* text; };
    const Case cases[] = {
        { "GAIN", 0.5f, "50.0 %" },
        { "TONE", 0.0f, "0.0 %" },
        { "VOL", 1.0f, "100.0 %" },
        { "IGAIN", 0.5f, "0.0 dB" },
        { "IGAIN", 0.375f, "-6.0 dB" },
        { "OGAIN", 1.0f, "24.0 dB" },
        { "MIX", 0.25f, "25.0 %" },
        { "GATE", 0.123f, "12.3 %" },
        { "POWER", 0.0001f, "On" },
        { "POWER", 0.0f, "Off" },
        { "HQ", 1.0f, "On" },
        { "HQ", 0.0f, "Off" },
        { "MODS", 0.0f, "Default" },
        { "MODS", 1.0f / 23.0f, "Hot" },
        { "MODS", 2.0f / 23.0f, "Fat" },
        { "MODS", 1.9f / 23.0f, "Fat" }, // rounds to the type in use
        { "MODS", 1.0f, "23" },          // a number that changes nothing shows as that number
    };
    // The length limit of 3 is shorter than texts such as "100.0 %", so this also checks that the
    // limit cuts nothing off.
    for (const auto& c : cases)
        EXPECT_EQ (parameter (p, c.id).getText (c.value, 3), c.text) << c.id << " " << c.value;
}

TEST (Parameters, TextEntryAcceptsTheShownTextsAndNumbers)
{
    BrimlowProcessor p;

    struct Case { const char* id; const char* text; float expected; };
    // Numbers are real units, clamped to the range before they are normalised: "-30" stops at -24
    // dB and gives 0, "12 dB" gives (12 + 24) / 48 = 0.75. In the long exponents, 4294967297 is
    // 2^32 + 1 and would wrap to 1, turning the first into 10 %, or 0.1, instead of full scale.
    const Case cases[] = {
        { "GAIN", "75 %", 0.75f },
        { "GAIN", "150", 1.0f },
        { "IGAIN", "-30", 0.0f },
        { "IGAIN", "12 dB", 0.75f },
        { "POWER", "On", 1.0f },
        { "POWER", "off", 0.0f },
        { "POWER", "1", 1.0f },
        { "HQ", "ON", 1.0f },
        { "HQ", "Off", 0.0f },
        { "MODS", "Default", 0.0f },
        { "MODS", "hot", 1.0f / 23.0f },
        { "MODS", "FAT", 2.0f / 23.0f },
        { "MODS", "2", 2.0f / 23.0f },
        { "MODS", "23", 1.0f },
        // Exponents too long for JUCE's own reader, which wraps them around an int.
        { "GAIN", "1e4294967297", 1.0f },
        { "GAIN", "5e-4294967297", 0.0f },
        { "IGAIN", "-2e4294967297", 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (parameter (p, c.id).getValueForText (c.text), c.expected) << c.id << " " << c.text;

    // Every text a parameter shows reads back as (the one-decimal rounding of) its value, before
    // the first block and after it.
    for (const bool prepared : { false, true })
    {
        // The first pass runs unprepared, the second after preparing the same processor.
        if (prepared)
            p.prepareToPlay (48000.0, 256);
        for (auto* param : p.getParameters())
        {
            auto& kd = *dynamic_cast<PedalParameter*> (param);
            for (float v : { 0.0f, 1.0f / 23.0f, 0.25f, 0.5f, 0.77f, 1.0f })
            {
                const auto text = kd.getText (v, 100);
                EXPECT_FALSE (text.isEmpty()) << kd.paramID << " " << v;
                // Texts are compared, not values, because one decimal loses precision: GAIN at
                // 1/23 shows "4.3 %", which reads back as 0.043 and must show "4.3 %" again.
                EXPECT_EQ (kd.getText (kd.getValueForText (text), 100), text) << kd.paramID << " " << v;
            }
        }
    }
}

// What a host's text entry takes and what the tools' --set takes is one grammar: every text the
// tools accept gives the plug-in the same value, and the on/off words of the tools switch the
// plug-in too (a leading-number reading would turn "yes" off).
TEST (Parameters, HostTextEntryAndTheToolsReadOneGrammar)
{
    BrimlowProcessor p;

    struct Case { const char* id; const char* text; };
    const Case cases[] = {
        { "GAIN", "70%" },   { "GAIN", " 70 % " }, { "GAIN", "12.5" },  { "TONE", "0" },
        { "IGAIN", "-6 dB" }, { "OGAIN", "+3db" },  { "MIX", "100 %" }, { "GATE", "1e1" },
        { "POWER", "yes" },  { "POWER", "No" },    { "HQ", "true" },    { "HQ", "0" },
        { "MODS", "fat" },   { "MODS", "1" },      { "MODS", " Hot " },
    };
    for (const auto& c : cases)
    {
        const auto* info = findParameter (c.id);
        ASSERT_NE (info, nullptr) << c.id;
        float value = 0.0f;
        std::string error;
        ASSERT_TRUE (parseValue (*info, c.text, value, error)) << c.id << " " << c.text << ": " << error;
        // The tools' parser returns real units, the host entry a normalised value, so one side is
        // converted first: "-6 dB" parses to -6 and normalises to 0.375.
        EXPECT_FLOAT_EQ (parameter (p, c.id).getValueForText (c.text), normalise (*info, value)) << c.id << " " << c.text;
    }

    // The loop above proves only that both readers agree. These two lines fix what they agree on.
    EXPECT_FLOAT_EQ (parameter (p, "POWER").getValueForText ("yes"), 1.0f);
    EXPECT_FLOAT_EQ (parameter (p, "HQ").getValueForText ("false"), 0.0f);
}

// The one on/off rule: any value but 0 is on, for the value text and for the sound alike.
TEST (Parameters, OnOffIsOnForAnyValueButZero)
{
    // 0.4999 would be off under a rule that rounds at one half.
    for (const float v : { 0.0001f, 0.25f, 0.4999f, 0.5f, 1.0f })
        EXPECT_TRUE (isOn (v)) << v;
    EXPECT_FALSE (isOn (0.0f));

    BrimlowProcessor p;
    EXPECT_EQ (parameter (p, "HQ").getText (0.25f, 10), "On");
    // HQ is written before preparing, and the state is read only after a block has run. The block
    // is silent because only the switch matters.
    p.hqParam->setValue (0.25f);
    p.prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
    EXPECT_TRUE (p.isHqActive());
}

// A host may send anything: values are kept inside 0 ... 1 and a non-finite one changes nothing.
TEST (Parameters, WritesAreClampedAndNonFiniteOnesIgnored)
{
    BrimlowProcessor p;
    auto& gain = *p.gainParam;
    gain.setValue (0.3f);

    struct Case { float written, expected; };
    // The rows run in order on one parameter, so a non-finite row expects the value left by the
    // row before it. Infinity after -0.25 must leave 0, where clamping would give 1, and minus
    // infinity after 0.6 must leave 0.6, where clamping would give 0.
    const Case cases[] = {
        { 1.5f, 1.0f },
        { -0.25f, 0.0f },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f },
        { std::numeric_limits<float>::infinity(), 0.0f },
        { 0.6f, 0.6f },
        { -std::numeric_limits<float>::infinity(), 0.6f },
    };
    for (const auto& c : cases)
    {
        gain.setValue (c.written);
        EXPECT_EQ (gain.getValue(), c.expected) << c.written;
    }
}

TEST (Parameters, EveryWriteRaisesTheChangeFlag)
{
    BrimlowProcessor p;
    for (auto* param : p.getParameters())
    {
        // Lowered before each write, or the flag raised by the previous parameter would hide one
        // that fails to raise it.
        p.parametersChanged = false;
        param->setValue (0.3f);
        EXPECT_TRUE (p.parametersChanged.load());
        // The on/off parameters and MODS keep 0.3 as written too: rounding happens when the value
        // is read, not when it is stored.
        EXPECT_FLOAT_EQ (param->getValue(), 0.3f);
    }
}

TEST (Parameters, RealValueIsAppliedNormalised)
{
    BrimlowProcessor p;
    setParameterRealValue (*p.circuitTypeParam, 5.0f);
    EXPECT_FLOAT_EQ (p.circuitTypeParam->getValue(), 5.0f / 23.0f);
    // (-12 + 24) / 48 = 0.25. The negative start of the range has to be subtracted first.
    setParameterRealValue (*p.inputGainParam, -12.0f);
    EXPECT_FLOAT_EQ (p.inputGainParam->getValue(), 0.25f);
}

} // namespace brimlow::test
