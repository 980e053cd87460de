#pragma once

#include "storage/PluginSettings.h"
#include "storage/SharedString.h"

#include <juce_core/juce_core.h>

#include <atomic>

// The settings record and the preset bookkeeping of one plug-in instance, which outlive the
// editor: the processor holds one, the editor's preset flows work on it. Message thread, except
// where said.
namespace brimlow
{
struct PresetSession
{
    // Read by getStateInformation, which a host may call from a thread of its own while the
    // message thread changes them.
    SharedString presetName;
    std::atomic<bool> writingUserPreset { false };
    std::atomic<bool> presetModified { false }; // changed since it was loaded, saved or reverted; saved with the project

    PluginSettings pluginSettings;
    juce::File currentPresetFile;  // start of the "Save Preset" dialog; the last saved or loaded preset
    juce::File initPresetFile;     // the "00 - INIT" preset found at start-up
    int storedPresetIndex = 0;     // menu position of the preset last loaded through the menu

    // Why the factory presets could not be installed at start-up (empty when nothing went wrong);
    // the preset menu shows it.
    juce::String factoryBankNotice;
};
} // namespace brimlow
