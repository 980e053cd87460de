// The processor's side of Parts 3.1 and 3.2: the settings record and the start-up preset.

#include "plugin/PluginProcessor.h"
#include "storage/StorageFiles.h"

void TheBrimlowAudioProcessor::loadSettings()
{
    velmora::loadSettings (pluginSettings, currentPresetFile);
}

void TheBrimlowAudioProcessor::saveSettings()
{
    velmora::saveSettings (pluginSettings);
}

void TheBrimlowAudioProcessor::loadStartupPreset()
{
    // The direct sub-folders of presetsPath, in the order the file system returns them, and in
    // each the first preset named "00 - INIT".
    const auto presetsFolder = velmora::pathToFile (pluginSettings.presetsPath);

    if (presetsFolder.isDirectory())
    {
        for (const auto& folder : presetsFolder.findChildFiles (juce::File::findDirectories, false, "*"))
        {
            for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*"))
            {
                if (file.hasFileExtension (".aup") && file.getFileNameWithoutExtension() == "00 - INIT")
                {
                    initPresetFile = file;
                    presetName = {};
                    loadPresetFile (initPresetFile);
                    storedPresetIndex = 0;
                    return;
                }
            }
        }
    }

    storedPresetIndex = 0;
}
