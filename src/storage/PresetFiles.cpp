/*
 * Looks for the start-up preset exactly one level below the presets folder, listing each
 * sub-folder that mayEnterFolder admits until a file matches.
 */
#include "storage/PresetFiles.h"

#include "storage/FolderListing.h"
#include "storage/StorageFiles.h"

namespace brimlow
{
juce::File findStartupPreset (const juce::String& presetsPath)
{
    const auto presetsFolder = pathToFile (presetsPath);
    if (! presetsFolder.isDirectory())
        return {};

    const auto root = canonicalPath (presetsFolder);
    const std::vector<std::string> ancestors { root };
    // One budget covers the outer and inner listings: if the presets folder itself holds 10000
    // names, nothing is left for its sub-folders.
    FolderWalkLimits limits;

    for (const auto& folder : listFolder (presetsFolder, limits))
    {
        if (! mayEnterFolder (folder, 1, root, ancestors))
            continue;

        for (const auto& file : listFolder (folder.file, limits))
            if (! file.isFolder && file.file.hasFileExtension (presetFileExtension)
                && file.file.getFileNameWithoutExtension() == startupPresetName)
                return file.file;
    }

    return {};
}
} // namespace brimlow
