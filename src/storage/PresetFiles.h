#pragma once

#include <juce_core/juce_core.h>

// User preset files: the state document in a file of their own.
namespace brimlow
{
inline constexpr const char* presetFileExtension = ".aup";
inline constexpr const char* presetFilePattern = "*.aup";
inline constexpr const char* startupPresetName = "00 - INIT";

// The start-up preset: in the direct sub-folders of the presets folder, in the order the file
// system returns them, the first preset named "00 - INIT"; File() when there is none.
juce::File findStartupPreset (const juce::String& presetsPath);
} // namespace brimlow
