#include "storage/PresetFiles.h"

#include "storage/StorageFiles.h"

namespace brimlow
{
juce::File findStartupPreset (const juce::String& presetsPath)
{
    const auto presetsFolder = pathToFile (presetsPath);
    if (! presetsFolder.isDirectory())
        return {};

    for (const auto& folder : presetsFolder.findChildFiles (juce::File::findDirectories, false, "*"))
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*"))
            if (file.hasFileExtension (presetFileExtension) && file.getFileNameWithoutExtension() == startupPresetName)
                return file;

    return {};
}
} // namespace brimlow
