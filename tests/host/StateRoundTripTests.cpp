// Host state through the shipped VST3 bundle: save in one instance, restore in a fresh one before
// its first prepareToPlay. The window size is not visible through the host
// API; storage_tests checks it at processor level.

#include "BuiltBundles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace brimlow::test
{

namespace
{
using hosttest::loadBuilt;
using hosttest::parameterNamed;

void processBlocks (juce::AudioPluginInstance& p, int count)
{
    juce::MidiBuffer midi;
    for (int b = 0; b < count; ++b)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        for (int i = 0; i < 512; ++i)
            buffer.setSample (0, i, 0.1f * (float) std::sin (0.05 * i)), buffer.setSample (1, i, buffer.getSample (0, i));
        p.processBlock (buffer, midi);
    }
}

// The plug-in's own state document inside the VST3 host's state: the "IComponent" chunk holds the
// block of getStateInformation ("VC2!" wrapper), followed by JUCE's private data.
std::unique_ptr<juce::XmlElement> pluginDocument (juce::AudioPluginInstance& p)
{
    juce::MemoryBlock hostState;
    p.getStateInformation (hostState);
    auto head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    if (head == nullptr || head->getChildByName ("IComponent") == nullptr)
        return nullptr;

    juce::MemoryBlock component;
    component.fromBase64Encoding (head->getChildByName ("IComponent")->getAllSubText());

    const auto* bytes = static_cast<const char*> (component.getData());
    for (size_t i = 0; i + 8 < component.getSize(); ++i)
        if (std::memcmp (bytes + i, "VC2!", 4) == 0)
            return juce::AudioProcessor::getXmlFromBinary (bytes + i, (int) (component.getSize() - i));
    return nullptr;
}

// Points XDG_DATA_HOME at a folder of this test for the plug-in instances created meanwhile.
struct DataHome
{
    DataHome()
    {
        previous = std::getenv ("XDG_DATA_HOME") != nullptr ? std::getenv ("XDG_DATA_HOME") : "";
        root = brimlow::test::createUniqueTempFolder ("brimlow-host-state");
        setenv ("XDG_DATA_HOME", root.getFullPathName().toRawUTF8(), 1);
    }

    ~DataHome()
    {
        setenv ("XDG_DATA_HOME", previous.toRawUTF8(), 1);
        root.deleteRecursively();
    }

    juce::File root;
    juce::String previous;
};
} // namespace

TEST (Vst3State, RoundTripRestoresParametersHqAndPresetNameBeforeTheFirstPrepare)
{
    DataHome home;

    // A start-up preset gives the first instance a preset name ("00 - INIT" in a sub-folder).
    const auto init = home.root.getChildFile ("Velmora/Presets/The Brimlow/Factory/00 - INIT.aup");
    ASSERT_TRUE (init.getParentDirectory().createDirectory());
    juce::XmlElement preset ("TheBrimlow_Preset");
    preset.setAttribute ("presetName", "Warm Lead");
    preset.setAttribute ("Gain", 0.3);
    ASSERT_TRUE (preset.writeTo (init));
    // A bank recorded as newer than the plug-in's own stays as it is: the plug-in does not
    // install its factory presets over this one.
    ASSERT_TRUE (init.getSiblingFile (".factory-bank").replaceWithText ("999.0.0 0\n"));

    auto a = loadBuilt();
    ASSERT_NE (a, nullptr);
    a->prepareToPlay (48000.0, 512);
    ASSERT_NEAR (parameterNamed (*a, "Gain")->getValue(), 0.3f, 1e-6f);

    // JUCE's VST3 wrapper hands the values that prepareToPlay re-announces back to the host in the
    // first process call (as output parameter changes); play a block first, as a DAW would, so
    // that those do not undo the host's changes below.
    processBlocks (*a, 1);

    struct Change { const char* name; float value; };
    const Change changes[] = {
        { "Tone", 0.2f }, { "Volume", 0.7f }, { "Input Gain", 0.625f }, { "Output Gain", 0.375f },
        { "Mix", 0.4f }, { "HQ", 1.0f }, { "Noise Gate", 0.15f }, { "Circuit Type", 2.0f / 23.0f },
    };
    for (const auto& c : changes)
        parameterNamed (*a, c.name)->setValueNotifyingHost (c.value);
    processBlocks (*a, 2);

    juce::MemoryBlock state;
    a->getStateInformation (state);
    std::vector<float> saved;
    for (int i = 0; i < 10; ++i)
        saved.push_back (a->getParameters()[i]->getValue());
    a->releaseResources();
    a.reset();

    // The fresh instance starts without any preset: defaults and an empty preset name.
    ASSERT_TRUE (init.deleteFile());
    auto b = loadBuilt();
    ASSERT_NE (b, nullptr);
    EXPECT_NEAR (parameterNamed (*b, "Gain")->getValue(), 0.5f, 1e-6f);

    b->setStateInformation (state.getData(), (int) state.getSize());
    b->prepareToPlay (48000.0, 512);
    processBlocks (*b, 2);

    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR (b->getParameters()[i]->getValue(), saved[(size_t) i], 1e-6f) << b->getParameters()[i]->getName (100);
    EXPECT_NEAR (parameterNamed (*b, "Gain")->getValue(), 0.3f, 1e-6f);
    EXPECT_NEAR (parameterNamed (*b, "Circuit Type")->getValue(), 2.0f / 23.0f, 1e-6f);
    EXPECT_EQ (parameterNamed (*b, "Circuit Type")->getCurrentValueAsText(), "Fat");
    EXPECT_EQ (parameterNamed (*b, "HQ")->getValue(), 1.0f);
    // The latency report reaches the host asynchronously (from the plug-in's own message thread).
    for (int i = 0; i < 40 && b->getLatencySamples() == 0; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_GT (b->getLatencySamples(), 0) << "HQ is in effect after the first prepare";

    auto doc = pluginDocument (*b);
    ASSERT_NE (doc, nullptr);
    EXPECT_EQ (doc->getStringAttribute ("presetName"), "00 - INIT"); // a preset is called what its file is called
    EXPECT_EQ (doc->getStringAttribute ("isHQ").getDoubleValue(), 1.0);
    b->releaseResources();
}

} // namespace brimlow::test
