// The processor's settings record and its start-up preset.

#include "plugin/PluginProcessor.h"
#include "storage/PresetFiles.h"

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
    const auto file = velmora::findStartupPreset (pluginSettings.presetsPath);
    if (file != juce::File())
    {
        initPresetFile = file;
        presetName = juce::String();
        loadPresetFile (initPresetFile);
    }

    storedPresetIndex = 0;
}
