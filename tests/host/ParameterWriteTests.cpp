// Parameter writes from a host through the built bundles: writes around activation, text entry,
// and values a host should never send.

#include "BuiltBundles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace brimlow::test
{

namespace
{
using hosttest::loadBuilt;
using hosttest::parameterNamed;

juce::AudioBuffer<float> processBlocks (juce::AudioPluginInstance& p, int count, float amplitude = 0.2f)
{
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, 512);
    for (int b = 0; b < count; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (ch, i, amplitude * (float) std::sin (0.05 * (b * 512 + i)));
        p.processBlock (buffer, midi);
    }
    return buffer;
}

// The plug-in's own state document, as the host would save it.
std::unique_ptr<juce::XmlElement> savedDocument (juce::AudioPluginInstance& p)
{
    juce::MemoryBlock state;
    juce::String error;
    if (! brimlow::getPluginState (p, state, error))
    {
        ADD_FAILURE() << error;
        return nullptr;
    }
    return juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
}

struct Write
{
    const char* name;       // parameter name, also the document attribute without spaces
    float value;            // normalised
};

const Write hostWrites[] = {
    { "Gain", 0.8f }, { "Tone", 0.3f }, { "Volume", 0.7f }, { "Mix", 0.6f }, { "Noise Gate", 0.25f }, { "Input Gain", 0.75f },
};
} // namespace

// Whatever the host wrote last is what the plug-in plays and saves, whether the write came before
// the host activated the plug-in or between activation and the first block.
TEST (HostWrites, AreKeptAroundActivationInBothFormats)
{
    for (const juce::String format : { "VST3", "LV2" })
        for (const bool beforePrepare : { true, false })
        {
            SCOPED_TRACE (format + (beforePrepare ? ", written before prepareToPlay" : ", written after prepareToPlay"));
            auto p = loadBuilt (format);
            ASSERT_NE (p, nullptr);

            auto writeAll = [&]
            {
                for (const auto& w : hostWrites)
                    parameterNamed (*p, w.name)->setValue (w.value);
            };

            if (beforePrepare)
                writeAll();
            p->prepareToPlay (48000.0, 512);
            if (! beforePrepare)
                writeAll();

            processBlocks (*p, 4);
            auto document = savedDocument (*p);
            ASSERT_NE (document, nullptr);
            processBlocks (*p, 4); // anything the host saw in the meantime has reached the plug-in

            for (const auto& w : hostWrites)
            {
                const auto attribute = juce::String (w.name).removeCharacters (" ");
                EXPECT_NEAR (document->getDoubleAttribute (attribute, -1.0), w.value, 1e-6) << w.name << " saved";
                EXPECT_NEAR (parameterNamed (*p, w.name)->getValue(), w.value, 1e-6) << w.name << " shown by the host";
            }

            auto later = savedDocument (*p);
            ASSERT_NE (later, nullptr);
            for (const auto& w : hostWrites)
                EXPECT_NEAR (later->getDoubleAttribute (juce::String (w.name).removeCharacters (" "), -1.0), w.value, 1e-6)
                    << w.name << " saved later";
        }
}

// A host that writes NaN or an out-of-range value must not crash the plug-in or leave it silent:
// the plug-in keeps its previous value for a non-finite write and clamps the rest to 0 ... 1.
TEST (HostWrites, NonFiniteAndOutOfRangeValuesThroughVst3)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    for (const char* name : { "Gain", "Input Gain", "Tone", "Volume", "Mix", "Power", "Circuit Type", "HQ" })
        for (const float bad : { nan, inf, -inf, 7.5f, -3.0f })
        {
            SCOPED_TRACE (juce::String (name) + " = " + juce::String (bad));
            auto p = loadBuilt ("VST3");
            ASSERT_NE (p, nullptr);
            p->prepareToPlay (48000.0, 512);
            processBlocks (*p, 2);

            parameterNamed (*p, name)->setValue (bad);
            processBlocks (*p, 2);
            const auto out = processBlocks (*p, 2);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    ASSERT_TRUE (std::isfinite (out.getSample (ch, i)) && std::abs (out.getSample (ch, i)) < 100.0f);

            auto document = savedDocument (*p);
            ASSERT_NE (document, nullptr);
            for (int i = 0; i < document->getNumAttributes(); ++i)
            {
                const auto v = document->getAttributeValue (i).getDoubleValue();
                EXPECT_TRUE (std::isfinite (v)) << document->getAttributeName (i);
            }
        }
}

// Host text entry (VST3 getParamValueByString) takes back every text the plug-in shows, in any case.
TEST (HostWrites, TextEntryTakesBackEveryShownTextThroughVst3)
{
    auto p = loadBuilt ("VST3");
    ASSERT_NE (p, nullptr);

    struct Case { const char* name; const char* text; float expected; };
    const Case cases[] = {
        { "Power", "On", 1.0f }, { "Power", "off", 0.0f }, { "HQ", "ON", 1.0f }, { "HQ", "Off", 0.0f },
        { "Circuit Type", "Hot", 1.0f / 23.0f }, { "Circuit Type", "fat", 2.0f / 23.0f },
        { "Circuit Type", "Default", 0.0f }, { "Gain", "75.0 %", 0.75f }, { "Input Gain", "-6.0 dB", 0.375f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (parameterNamed (*p, c.name)->getValueForText (c.text), c.expected, 1e-6) << c.name << " \"" << c.text << "\"";

    // The circuit type's text names the type asked about, before any block has run.
    auto* type = parameterNamed (*p, "Circuit Type");
    EXPECT_EQ (type->getText (0.0f, 100), "Default");
    EXPECT_EQ (type->getText (1.0f / 23.0f, 100), "Hot");
    EXPECT_EQ (type->getText (2.0f / 23.0f, 100), "Fat");
}

} // namespace brimlow::test
