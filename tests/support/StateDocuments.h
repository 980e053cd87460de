#pragma once

// Preset files and host state documents as tests write and read them. The tag and attribute
// names are written out here on purpose: they check the plug-in's own names.

#include "plugin/BrimlowProcessor.h"

#include <gtest/gtest.h>

#include <memory>

namespace brimlow::test
{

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

// The attributes of the state document that getStateInformation writes, in document order.
inline std::unique_ptr<juce::XmlElement> stateDocumentOf (BrimlowProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

} // namespace brimlow::test
