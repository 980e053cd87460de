// The state document "TheBrimlow_Preset": host projects and preset files share it.

#include "plugin/PluginProcessor.h"

namespace
{
const char* const stateTag = "TheBrimlow_Preset";
constexpr juce::uint32 stateMagic = 0x21324356; // "VC2!"
constexpr juce::uint32 sizeAndHqWindowMs = 199;

juce::String attributeName (const juce::AudioProcessorParameter& parameter)
{
    return parameter.getName (1024).removeCharacters (" ");
}
} // namespace

void TheBrimlowAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement element (stateTag);
    writeStateXml (element);
    copyXmlToBinary (element, destData);
}

void TheBrimlowAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    setStateTime = juce::Time::getMillisecondCounter();

    if (data == nullptr || sizeInBytes <= 8)
        return;

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != stateMagic)
        return;

    // A stored length beyond the block means the block was cut short: ignore it as a whole.
    const auto storedLength = juce::ByteOrder::littleEndianInt (bytes + 4);
    if (storedLength == 0 || storedLength > (juce::uint32) (sizeInBytes - 8))
        return;

    if (auto element = juce::parseXML (juce::String::fromUTF8 (bytes + 8, (int) storedLength)))
        readStateXml (*element);
}

void TheBrimlowAudioProcessor::writeStateXml (juce::XmlElement& element)
{
    element.setAttribute ("presetName", presetName);
    element.setAttribute ("majorVersion", 1);
    element.setAttribute ("minorVersion", 0);
    element.setAttribute ("revisionVersion", 0);

    for (auto* parameter : getParameters())
    {
        if (parameter == circuitTypeParam)
            element.setAttribute (attributeName (*parameter), juce::roundToInt (circuitTypeParam->getRealValue()));
        else
            element.setAttribute (attributeName (*parameter), (double) parameter->getValue());
    }

    if (! writingUserPreset)
    {
        element.setAttribute ("newCurrentWidth", newCurrentWidth);
        element.setAttribute ("newCurrentHeight", newCurrentHeight);
        element.setAttribute ("isHQ", (double) hqParam->getValue());
    }
}

void TheBrimlowAudioProcessor::readStateXml (const juce::XmlElement& element)
{
    stateLoadedBeforePrepare = firstPrepare;

    if (! element.getTagName().equalsIgnoreCase (stateTag))
        return;

    presetName = element.getStringAttribute ("presetName");

    // Stored for completeness; no format migration exists yet.
    juce::ignoreUnused (element.getIntAttribute ("majorVersion"),
                        element.getIntAttribute ("minorVersion"),
                        element.getIntAttribute ("revisionVersion"));

    // Window size and HQ belong to the host project, never to a preset.
    if (! writingUserPreset && juce::Time::getMillisecondCounter() - setStateTime <= sizeAndHqWindowMs)
    {
        if (element.hasAttribute ("newCurrentWidth") && element.getIntAttribute ("newCurrentWidth") >= 1)
            newCurrentWidth = element.getIntAttribute ("newCurrentWidth");
        if (element.hasAttribute ("newCurrentHeight") && element.getIntAttribute ("newCurrentHeight") >= 1)
            newCurrentHeight = element.getIntAttribute ("newCurrentHeight");

        hqParam->setValue ((float) element.getDoubleAttribute ("isHQ", 0.0));
    }

    for (auto* parameter : getParameters())
    {
        const auto attr = attributeName (*parameter);

        if (parameter == circuitTypeParam)
        {
            setParameterRealValue (*circuitTypeParam, (float) element.getIntAttribute (attr, 0));
        }
        else if (parameter != hqParam)
        {
            const auto v = (float) (element.hasAttribute (attr) ? element.getDoubleAttribute (attr)
                                                                : (double) parameter->getDefaultValue());
            parameter->setValue (v);
            parameter->sendValueChangedMessageToListeners (v);
        }
    }
}

void TheBrimlowAudioProcessor::loadPresetFile (const juce::File& file)
{
    if (auto element = juce::XmlDocument (file).getDocumentElement())
        if (element->getTagName().equalsIgnoreCase (stateTag))
            readStateXml (*element);
}
