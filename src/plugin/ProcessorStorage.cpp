// The processor's settings record, its factory bank and its start-up preset.

#include "plugin/BrimlowProcessor.h"
#include "storage/FactoryBank.h"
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

void BrimlowProcessor::installFactoryBank()
{
    // A plug-in carries the bank in its bundle, beside its module. The standalone app is a program
    // of its own, and its bank lies where the install put it (BRIMLOW_STANDALONE_FACTORY_BANK,
    // relative to the program's folder).
    const auto bank = wrapperType == wrapperType_Standalone
                          ? juce::File ("/proc/self/exe").getLinkedTarget().getParentDirectory()
                                .getChildFile (BRIMLOW_STANDALONE_FACTORY_BANK)
                          : brimlow::findCarriedFactoryBank (juce::File::getSpecialLocation (juce::File::currentExecutableFile));

    factoryBankNotice = brimlow::installFactoryBank (bank, JucePlugin_VersionString, pluginSettings.presetsPath).message;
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
