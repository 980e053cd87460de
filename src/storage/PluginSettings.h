#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

// The settings record, the folder tree and the settings file "The Brimlow.aus".
namespace brimlow
{
// The one place that decides the root of the maker's folder tree (without a trailing "/").
// Linux: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share. Elsewhere: JUCE's
// common documents folder. Tests point it elsewhere by setting XDG_DATA_HOME.
juce::String getBaseFolder();

// A named number carried through the settings file unchanged (child "CUSTOM_SETTINGS").
struct CustomSetting
{
    juce::String name;
    double value = 0.0;

    bool operator== (const CustomSetting& other) const { return name == other.name && value == other.value; }
};

struct PluginSettings
{
    static constexpr const char* rootTag = "VLMPLG_2604917385_Plugin_Settings";
    static constexpr const char* legacyRootTag = "2604917385_Plugin_Settings";
    static constexpr const char* customSettingsTag = "CUSTOM_SETTINGS";
    static constexpr const char* pluginName = "The Brimlow";
    static constexpr const char* makerFolder = "Velmora";

    PluginSettings() { setDefaults(); }

    // Step 1 of loadSettings: the base folder, the four default folders and the paths set to them.
    void setDefaults();

    // The settings file: defaultSettingsFolder + settingsFileName (File() when that is not an
    // absolute path). It is read and written there whatever settingsPath says, so that the next
    // start finds what was saved; settingsPath is stored in it and places the news cache.
    juce::File getSettingsFile() const;

    // presetsPath + "User/" when that is an existing folder, else presetsPath.
    juce::String getUserPresetsFolder() const;

    // Whether the file lies in the Factory/ folder (factoryPresetsFolder), the bank the installer replaces.
    bool isFactoryPreset (const juce::File& file) const;

    juce::String baseFolder;
    juce::String defaultSettingsFolder, defaultPresetsFolder, defaultSamplesFolder, defaultIRFolder;
    juce::String settingsPath, presetsPath, samplesPath, irFilesPath;

    int currentSettingsVersion = 3;
    int readSettingsVersion = 3;
    juce::String settingsFileName { juce::String (pluginName) + ".aus" };

    bool newsfeedDisabled = false;
    bool usingLegacyParameters = false;

    std::vector<CustomSetting> customSettings;
};

// Fills the record from the settings file in the default settings folder and sets
// currentPresetFile to the user presets folder; may write or delete the settings file.
void loadSettings (PluginSettings& settings, juce::File& currentPresetFile);

// Writes the record to the settings file; failures are silent (result false).
bool saveSettings (const PluginSettings& settings);

// The settings document as saveSettings writes it.
std::unique_ptr<juce::XmlElement> createSettingsXml (const PluginSettings& settings);
} // namespace brimlow
