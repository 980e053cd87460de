// The settings file "The Brimlow.aus" through loadSettings.
//
// loadSettings writes the file back to the settingsPath the file names. So that a run never writes
// outside its own folder, inputs whose root names a settings folder elsewhere are skipped; every
// other path attribute only steers reads.

#include "FuzzSupport.h"

#include "storage/PluginSettings.h"
#include "storage/StorageFiles.h"

namespace
{
bool writesOnlyInsideTheSandbox (const juce::String& text)
{
    const auto root = brimlow::parseWellFormedXml (text);
    if (root == nullptr)
        return true;

    for (int i = 0; i < root->getNumAttributes(); ++i)
    {
        if (! root->getAttributeName (i).equalsIgnoreCase ("settingsPath"))
            continue;
        const auto target = brimlow::pathToFile (root->getAttributeValue (i) + "The Brimlow.aus");
        if (target != juce::File() && ! target.isAChildOf (fuzzing::sandbox()))
            return false;
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    fuzzing::sandbox();
    brimlow::PluginSettings settings;
    const auto file = settings.getSettingsFile();
    file.getParentDirectory().createDirectory();
    file.replaceWithData (data, size);

    if (! writesOnlyInsideTheSandbox (file.loadFileAsString()))
        return -1; // not added to the corpus

    juce::File currentPresetFile;
    brimlow::loadSettings (settings, currentPresetFile);

    // What the Settings window and the preset menu make of it.
    juce::ignoreUnused (settings.getUserPresetsFolder(), brimlow::createSettingsXml (settings)->toString());
    FUZZ_CHECK (settings.baseFolder == fuzzing::sandbox().getFullPathName());
    return 0;
}
