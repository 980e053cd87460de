#pragma once

#include "storage/PluginSettings.h"
#include "storage/SharedString.h"

#include <juce_core/juce_core.h>

#include <atomic>

// What the preset flows work on: the settings record and the preset bookkeeping of one plug-in
// instance, which outlive the editor, and the state document they read and write. The processor
// is the one implementation; everything here is for the message thread.
namespace brimlow
{
class PresetSession
{
public:
    virtual ~PresetSession() = default;

    // The state document into an element; a user preset while writingUserPreset is set.
    virtual void writeStateXml (juce::XmlElement& element) = 0;

    // Applies a preset file; a file that is missing or not a preset changes nothing (false).
    virtual bool loadPresetFile (const juce::File& file) = 0;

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
