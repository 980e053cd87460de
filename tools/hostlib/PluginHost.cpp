#include "hostlib/PluginHost.h"

namespace brimlow
{
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::File& bundle,
                                                       const juce::String& formatName,
                                                       double sampleRate,
                                                       int blockSize,
                                                       juce::String& errorMessage)
{
    juce::AudioPluginFormatManager formats;
    formats.addDefaultFormats();

    juce::AudioPluginFormat* format = nullptr;
    for (int i = 0; i < formats.getNumFormats(); ++i)
        if (formats.getFormat (i)->getName().equalsIgnoreCase (formatName))
            format = formats.getFormat (i);

    if (format == nullptr)
    {
        errorMessage = "no plug-in format called " + formatName;
        return nullptr;
    }

    if (! bundle.exists())
    {
        errorMessage = "no plug-in bundle at " + bundle.getFullPathName();
        return nullptr;
    }

    juce::OwnedArray<juce::PluginDescription> found;
    if (formatName.equalsIgnoreCase ("LV2"))
    {
        // LV2 plug-ins are known by their URI: list what the bundle's folder holds.
        const juce::FileSearchPath path (bundle.getParentDirectory().getFullPathName());
        for (const auto& uri : format->searchPathsForPlugins (path, false, false))
            format->findAllTypesForFile (found, uri);
    }
    else
    {
        format->findAllTypesForFile (found, bundle.getFullPathName());
    }

    if (found.isEmpty())
    {
        errorMessage = "no " + formatName + " plug-in found in " + bundle.getFullPathName();
        return nullptr;
    }

    auto instance = format->createInstanceFromDescription (*found[0], sampleRate, blockSize, errorMessage);
    if (instance == nullptr && errorMessage.isEmpty())
        errorMessage = "the plug-in in " + bundle.getFullPathName() + " could not be created";
    return instance;
}
} // namespace brimlow
