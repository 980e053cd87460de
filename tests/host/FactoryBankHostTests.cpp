// The factory bank the built bundles carry, installed by the plug-in itself on its first start.

#include "BuiltBundles.h"
#include "support/DataHome.h"
#include "support/ReadOnlyFolder.h"

#include <gtest/gtest.h>

namespace brimlow::test
{
namespace
{
const juce::File generatedBank (BRIMLOW_FACTORY_PRESETS_DIR);

juce::Array<juce::File> generatedPresets()
{
    return generatedBank.findChildFiles (juce::File::findFiles, false, "*.aup");
}
} // namespace

TEST (FactoryBankOnFirstStart, EachFormatInstallsTheBankItCarriesIntoAFreshDataHome)
{
    ASSERT_GT (generatedPresets().size(), 1);

    for (const juce::String format : { "VST3", "LV2" })
    {
        SCOPED_TRACE (format);
        TempDataHome home;
        const auto factory = home.presetsFolder().getChildFile ("Factory");

        auto plugin = hosttest::loadBuilt (format);
        ASSERT_NE (plugin, nullptr);
        for (const auto& preset : generatedPresets())
            EXPECT_TRUE (factory.getChildFile (preset.getFileName()).hasIdenticalContentTo (preset)) << preset.getFileName();
        EXPECT_TRUE (factory.getChildFile (".factory-bank").existsAsFile());
        plugin.reset();

        // The next start finds the same bank and leaves the user's changes to it alone.
        const auto init = factory.getChildFile ("00 - INIT.aup");
        ASSERT_TRUE (init.replaceWithText ("<TheBrimlow_Preset presetName=\"00 - INIT\" Gain=\"0.25\"/>"));
        plugin = hosttest::loadBuilt (format);
        ASSERT_NE (plugin, nullptr);
        EXPECT_TRUE (init.loadFileAsString().contains ("0.25"));
        // ... and starts from it (an LV2 host sets every control port to its default afterwards).
        if (format == "VST3")
            EXPECT_NEAR (hosttest::parameterNamed (*plugin, "Gain")->getValue(), 0.25f, 1e-6f);
    }
}

TEST (FactoryBankOnFirstStart, AReadOnlyDataHomeStillLoadsAndPlays)
{
    TempDataHome home;
    ReadOnlyFolder readOnly (home.root);
    if (! readOnly.isReadOnly())
        GTEST_SKIP() << "no folder can be made read-only for this user";

    auto plugin = hosttest::loadBuilt();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    plugin->processBlock (buffer, midi);
    plugin->releaseResources();
    EXPECT_FALSE (home.root.getChildFile ("Velmora").exists());
}
} // namespace brimlow::test
