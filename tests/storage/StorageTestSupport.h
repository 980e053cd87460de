#pragma once

#include "plugin/PluginProcessor.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

// A temporary data home: XDG_DATA_HOME points at it for the lifetime of the object, so that the
// settings and presets of every processor built meanwhile live below it .
struct TempDataHome
{
    TempDataHome()
    {
        if (const char* previous = std::getenv ("XDG_DATA_HOME"))
            previousValue = previous, hadPrevious = true;

        root = velmora::test::createUniqueTempFolder ("brimlow-storage-test");
        setenv ("XDG_DATA_HOME", root.getFullPathName().toRawUTF8(), 1);
    }

    ~TempDataHome()
    {
        if (hadPrevious)
            setenv ("XDG_DATA_HOME", previousValue.toRawUTF8(), 1);
        else
            unsetenv ("XDG_DATA_HOME");
        root.deleteRecursively();
    }

    juce::String base() const { return root.getFullPathName(); }
    juce::File settingsFolder() const { return root.getChildFile ("Velmora/Settings"); }
    juce::File settingsFile() const { return settingsFolder().getChildFile ("The Brimlow.aus"); }
    juce::File presetsFolder() const { return root.getChildFile ("Velmora/Presets/The Brimlow"); }

    juce::File root;
    juce::String previousValue;
    bool hadPrevious = false;
};

// Writes a preset document with the given attributes (in the given order).
inline void writePreset (const juce::File& file, std::initializer_list<std::pair<const char*, juce::String>> attributes)
{
    file.getParentDirectory().createDirectory();
    juce::XmlElement element ("TheBrimlow_Preset");
    for (const auto& [name, value] : attributes)
        element.setAttribute (name, value);
    ASSERT_TRUE (element.writeTo (file)) << file.getFullPathName();
}

inline void writePresetWithGain (const juce::File& file, double gain)
{
    writePreset (file, { { "presetName", file.getFileNameWithoutExtension() }, { "Gain", juce::String (gain) } });
}

// Runs the message loop for a while, so that asynchronous change notifications arrive.
inline void pumpMessages (int milliseconds = 50)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// The attributes of the state document that getStateInformation writes, in document order.
inline std::unique_ptr<juce::XmlElement> stateDocumentOf (TheBrimlowAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

// Counts how often the processor applies a document (each readStateXml notifies Gain once).
struct LoadCounter : juce::AudioProcessorParameter::Listener
{
    explicit LoadCounter (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~LoadCounter() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override { ++count; }
    void parameterGestureChanged (int, bool) override {}

    juce::AudioProcessorParameter& parameter;
    int count = 0;
};
