// The processor's settings record, its factory bank and its start-up preset.

#include "BuildInfo.h"
#include "plugin/BrimlowProcessor.h"
#include "storage/FactoryBank.h"
#include "storage/PresetFiles.h"

namespace brimlow
{

void BrimlowProcessor::loadSettings()
{
    brimlow::loadSettings (presets.pluginSettings, presets.currentPresetFile);
}

void BrimlowProcessor::saveSettings()
{
    brimlow::saveSettings (presets.pluginSettings);
}

void BrimlowProcessor::installFactoryBank()
{
    // A plug-in carries the bank in its bundle, beside its module. The standalone app is a program
    // of its own, and its bank lies where the install put it (BRIMLOW_STANDALONE_FACTORY_BANK,
    // relative to the program's folder).
    const auto bank = wrapperType == wrapperType_Standalone
                          ? juce::File ("/proc/self/exe").getLinkedTarget().getParentDirectory()
                                .getChildFile (BRIMLOW_STANDALONE_FACTORY_BANK)
                          : brimlow::findCarriedFactoryBank (juce::File::getSpecialLocation (juce::File::currentExecutableFile));

    presets.factoryBankNotice = brimlow::installFactoryBank (bank, buildInfo::version, presets.pluginSettings.presetsPath).message;
}

void BrimlowProcessor::loadStartupPreset()
{
    const auto file = brimlow::findStartupPreset (presets.pluginSettings.presetsPath);
    if (file != juce::File())
    {
        presets.initPresetFile = file;
        presets.presetName = juce::String();
        loadPresetFile (presets.initPresetFile);
    }

    presets.storedPresetIndex = 0;
}

} // namespace brimlow
