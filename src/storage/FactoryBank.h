#pragma once

#include <juce_core/juce_core.h>

// The factory bank: the presets the plug-in carries in its bundle, and their installation into
// the user's presets folder (Factory/), which a system-wide install cannot do at install time.
namespace brimlow
{
inline constexpr const char* factoryFolderName = "Factory";

// The user's Factory/ folder under a presets path (which ends in "/"): the bank's one home there.
inline juce::String factoryPresetsFolder (const juce::String& presetsPath)
{
    return presetsPath + factoryFolderName + "/";
}

// Beside the presets in Factory/: the version and digest of the bank installed there. A hidden
// file without the preset extension, so the preset menu never lists it.
inline constexpr const char* factoryBankRecordName = ".factory-bank";

// Where a plug-in module carries the bank: the VST3 bundle's Contents/Resources/Factory (the
// module sits in Contents/<architecture>/) or the LV2 bundle's Factory/ beside the module.
// File() when neither holds a preset.
juce::File findCarriedFactoryBank (const juce::File& module);

// The bank's identity as its record stores it: "<version> <digest of the presets' names and bytes>".
// The digest tells apart two banks of one version (a development build).
juce::String describeFactoryBank (const juce::File& bank, const juce::String& version);

struct FactoryBankInstall
{
    enum class Outcome
    {
        noBank,       // nothing carried: nothing to do
        installed,    // Factory/ was missing, had no record, or held an older bank
        upToDate,     // Factory/ holds this bank, or a newer one (another copy of the plug-in)
        failed        // Factory/ could not be written; message says why
    };

    Outcome outcome = Outcome::noBank;
    juce::String message;
};

// Copies the carried bank into presetsPath + "Factory/" (creating the folders up to it) when that
// folder is missing, has no record, or records an older version, or the same version with other
// presets. Each preset replaces its namesake through a temporary file; other files in Factory/ stay,
// and nothing outside Factory/ is written. The record is written last, so an interrupted install
// is repeated at the next start.
FactoryBankInstall installFactoryBank (const juce::File& bank, const juce::String& version,
                                       const juce::String& presetsPath);
} // namespace brimlow
