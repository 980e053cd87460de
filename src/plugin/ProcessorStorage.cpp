// The processor's settings record and its start-up preset.

#include "plugin/BrimlowProcessor.h"
#include "storage/PresetFiles.h"

namespace brimlow
{

void BrimlowProcessor::loadSettings()
{
    brimlow::loadSettings (pluginSettings, currentPresetFile);
}

void BrimlowProcessor::saveSettings()
{
    brimlow::saveSettings (pluginSettings);
}

void BrimlowProcessor::loadStartupPreset()
{
    const auto file = brimlow::findStartupPreset (pluginSettings.presetsPath);
    if (file != juce::File())
    {
        initPresetFile = file;
        presetName = juce::String();
        loadPresetFile (initPresetFile);
    }

    storedPresetIndex = 0;
}

} // namespace brimlow
