#include "storage/PluginSettings.h"

#include "storage/FactoryBank.h"
#include "storage/StorageFiles.h"

namespace brimlow
{
juce::String getBaseFolder()
{
   #if JUCE_LINUX || JUCE_BSD
    // The XDG base directory rules: a relative or empty XDG_DATA_HOME is ignored.
    const auto dataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    const auto base = juce::File::isAbsolutePath (dataHome)
                          ? juce::File (dataHome)
                          : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
   #else
    const auto base = juce::File::getSpecialLocation (juce::File::commonDocumentsDirectory);
   #endif
    return base.getFullPathName().trimCharactersAtEnd ("/");
}

void PluginSettings::setDefaults()
{
    baseFolder = getBaseFolder();

    const auto maker = baseFolder + "/" + makerFolder;
    defaultSettingsFolder = maker + "/Settings/";
    defaultPresetsFolder = maker + "/Presets/" + pluginName + "/";
    defaultSamplesFolder = maker + "/Samples/" + pluginName + "/";
    defaultIRFolder = maker + "/IRs/" + pluginName + "/";

    settingsPath = defaultSettingsFolder;
    presetsPath = defaultPresetsFolder;
    samplesPath = defaultSamplesFolder;
    irFilesPath = defaultIRFolder;

    readSettingsVersion = currentSettingsVersion;
}

juce::File PluginSettings::getSettingsFile() const
{
    return pathToFile (defaultSettingsFolder + settingsFileName);
}

juce::String PluginSettings::getUserPresetsFolder() const
{
    const auto user = presetsPath + "User/";
    return pathToFile (user).isDirectory() ? user : presetsPath;
}

bool PluginSettings::isFactoryPreset (const juce::File& file) const
{
    return presetsPath.isNotEmpty() && file.isAChildOf (pathToFile (factoryPresetsFolder (presetsPath)));
}

std::unique_ptr<juce::XmlElement> createSettingsXml (const PluginSettings& settings)
{
    auto root = std::make_unique<juce::XmlElement> (PluginSettings::rootTag);
    root->setAttribute ("pluginName", PluginSettings::pluginName);
    root->setAttribute ("settingsVersion", settings.currentSettingsVersion);
    root->setAttribute ("presetsPath", settings.presetsPath);
    root->setAttribute ("samplesPath", settings.samplesPath);
    root->setAttribute ("settingsPath", settings.settingsPath);
    root->setAttribute ("irFilesPath", settings.irFilesPath);
    root->setAttribute ("newsfeedDisabled", settings.newsfeedDisabled ? 1 : 0);
    root->setAttribute ("usingLegacyParameters", settings.usingLegacyParameters ? 1 : 0);

    if (! settings.customSettings.empty())
    {
        auto* custom = root->createNewChildElement (PluginSettings::customSettingsTag);
        for (const auto& entry : settings.customSettings)
            if (juce::XmlElement::isValidXmlName (entry.name))
                custom->setAttribute (entry.name, entry.value);
    }

    return root;
}

bool saveSettings (const PluginSettings& settings)
{
    return writeXmlFileSafely (*createSettingsXml (settings), settings.getSettingsFile());
}

namespace
{
// The root element's tag as written in the text, found without parsing: JUCE's parser asserts
// (debug builds) on the legacy tag, which starts with a digit and so is not a valid XML name.
juce::String rootTagInText (const juce::String& text)
{
    const auto root = textFromRootElement (text);
    if (root.isEmpty())
        return {};

    auto p = root.getCharPointer() + 1;
    juce::String tag;
    while (*p != 0 && ! p.isWhitespace() && *p != '/' && *p != '>')
        tag += p.getAndAdvance();
    return tag;
}

void readSettingsElement (PluginSettings& settings, const juce::XmlElement& root)
{
    if (root.getStringAttribute ("pluginName") != PluginSettings::pluginName)
        return; // another product's file: the defaults stay, readSettingsVersion stays current

    settings.readSettingsVersion = getIntAttributeLikeAtoi (root, "settingsVersion", 0);

    auto path = [&root] (const char* name, const juce::String& fallback)
    {
        return root.hasAttribute (name) ? root.getStringAttribute (name) : fallback;
    };
    settings.presetsPath = path ("presetsPath", settings.defaultPresetsFolder);
    settings.samplesPath = path ("samplesPath", settings.defaultSamplesFolder);
    settings.settingsPath = path ("settingsPath", settings.defaultSettingsFolder);
    settings.irFilesPath = path ("irFilesPath", settings.defaultIRFolder);

    settings.newsfeedDisabled = root.getBoolAttribute ("newsfeedDisabled", false);
    settings.usingLegacyParameters = root.getBoolAttribute ("usingLegacyParameters", false);

    for (auto* child : root.getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase (PluginSettings::customSettingsTag))
            continue;

        settings.customSettings.clear();
        for (int i = 0; i < child->getNumAttributes(); ++i)
            settings.customSettings.push_back ({ child->getAttributeName (i),
                                                 parseDoubleLikeJuce (child->getAttributeValue (i)) });
        break;
    }
}

void loadSettings (PluginSettings& settings, juce::File& currentPresetFile, int depth)
{
    // 1. Defaults; reading always happens in the default settings folder.
    settings.setDefaults();

    // 2., 3. No file yet: write one with the defaults.
    const auto settingsFile = settings.getSettingsFile();
    if (settingsFile == juce::File() || ! settingsFile.existsAsFile())
    {
        saveSettings (settings);
    }
    else
    {
        // A FIFO, a device or a huge file in its place reads as an unreadable file.
        juce::String text;
        readTextFile (settingsFile, text);

        if (rootTagInText (text).equalsIgnoreCase (PluginSettings::legacyRootTag))
        {
            // 6. The previous format is replaced by a default file; its values are not carried over.
            if (depth == 0 && settingsFile.deleteFile())
            {
                loadSettings (settings, currentPresetFile, depth + 1);
                return;
            }
        }
        else if (auto root = parseWellFormedXml (text))
        {
            // 4., 5.
            if (root->getTagName().equalsIgnoreCase (PluginSettings::rootTag))
                readSettingsElement (settings, *root);

            // 7. Any other root: the file is left alone and the defaults stay.
        }
        // A file that is not well-formed XML: the defaults stay and the file is left as it is.
    }

    // 8. An older format is written back at once in the current one.
    if (settings.readSettingsVersion < settings.currentSettingsVersion)
        saveSettings (settings);

    // 9.
    currentPresetFile = pathToFile (settings.getUserPresetsFolder());
}
} // namespace

void loadSettings (PluginSettings& settings, juce::File& currentPresetFile)
{
    loadSettings (settings, currentPresetFile, 0);
}
} // namespace brimlow
