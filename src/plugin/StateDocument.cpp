// The state document: host projects and preset files share it.

#include "plugin/BrimlowProcessor.h"
#include "state/StateDocumentNames.h"
#include "storage/StorageFiles.h"

#include <cmath>

namespace brimlow
{

namespace
{
namespace names = brimlow::stateDocument;

constexpr juce::uint32 stateMagic = 0x21324356; // "VC2!", as AudioProcessor::copyXmlToBinary writes it
constexpr juce::uint32 sizeAndHqWindowMs = 199;

juce::String attributeName (const juce::AudioProcessorParameter& parameter)
{
    return brimlow::attributeName (static_cast<const PedalParameter&> (parameter).info);
}

// A normalised value from a document: foreign numbers are kept inside 0 ... 1, and text that
// is not a finite number falls back to the given value.
float normalisedFromDocument (double value, float fallback)
{
    return std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, (float) value) : fallback;
}
} // namespace

void BrimlowProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // Always the host's document, with window size and HQ: the preset code's writingUserPreset
    // only concerns its own call, even while a host saves from another thread meanwhile.
    juce::XmlElement element (names::tag);
    writeStateDocument (element, true);
    copyXmlToBinary (element, destData);
}

void BrimlowProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    setStateTime = juce::Time::getMillisecondCounter();

    if (data == nullptr || sizeInBytes <= 8)
        return;

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != stateMagic)
        return;

    // A stored length beyond the block means the block was cut short: ignore it as a whole
    // instead of parsing what is there.
    const auto storedLength = juce::ByteOrder::littleEndianInt (bytes + 4);
    if (storedLength == 0 || storedLength > (juce::uint32) (sizeInBytes - 8))
        return;

    // The text that AudioProcessor::getXmlFromBinary would parse, held to well-formed XML.
    if (auto element = brimlow::parseWellFormedXml (juce::String::fromUTF8 (bytes + 8, (int) storedLength)))
        readStateXml (*element);
}

void BrimlowProcessor::writeStateXml (juce::XmlElement& element)
{
    writeStateDocument (element, ! writingUserPreset.load());
}

void BrimlowProcessor::writeStateDocument (juce::XmlElement& element, bool withProjectSettings)
{
    element.setAttribute (names::presetName, presetName.get());
    element.setAttribute (names::majorVersion, 1);
    element.setAttribute (names::minorVersion, 0);
    element.setAttribute (names::revisionVersion, 0);

    for (auto* parameter : getParameters())
    {
        if (parameter == circuitTypeParam)
            element.setAttribute (attributeName (*parameter), juce::roundToInt (circuitTypeParam->getRealValue()));
        else
            element.setAttribute (attributeName (*parameter), (double) parameter->getValue());
    }

    if (withProjectSettings)
    {
        element.setAttribute (names::width, editorWidth.load());
        element.setAttribute (names::height, editorHeight.load());
        element.setAttribute (names::hq, (double) hqParam->getValue());
        if (getHqFactor() != defaultHqFactor)
            element.setAttribute (names::hqFactor, getHqFactor());
        element.setAttribute (names::presetModified, presetModified.load() ? 1 : 0);
    }
}

void BrimlowProcessor::readStateXml (const juce::XmlElement& element)
{

    if (! element.getTagName().equalsIgnoreCase (names::tag))
        return;

    presetName = element.getStringAttribute (names::presetName);

    // Stored for completeness; no format migration exists.
    juce::ignoreUnused (getIntAttributeLikeAtoi (element, names::majorVersion),
                        getIntAttributeLikeAtoi (element, names::minorVersion),
                        getIntAttributeLikeAtoi (element, names::revisionVersion));

    // Window size and HQ belong to the host project: only a document that arrived through
    // setStateInformation less than 200 ms ago applies them, and a preset file never does.
    if (! writingUserPreset && ! readingPresetFile
        && juce::Time::getMillisecondCounter() - setStateTime <= sizeAndHqWindowMs)
    {
        const auto width = getIntAttributeLikeAtoi (element, names::width);
        const auto height = getIntAttributeLikeAtoi (element, names::height);
        if (width >= 1)
            editorWidth = width;
        if (height >= 1)
            editorHeight = height;

        hqParam->setValue (normalisedFromDocument (brimlow::getDoubleAttributeSafely (element, names::hq, 0.0), 0.0f));

        // A project saved without a factor (by an older version, or at 2x) plays at 2x.
        const int factor = getIntAttributeLikeAtoi (element, names::hqFactor, defaultHqFactor);
        setHqFactor (oversamplingFactorIndex (factor) >= 0 ? factor : defaultHqFactor);

        // The "*" of a project saved with a changed sound comes back with it.
        presetModified = getIntAttributeLikeAtoi (element, names::presetModified) != 0;
    }

    for (auto* parameter : getParameters())
    {
        const auto attr = attributeName (*parameter);

        if (parameter == circuitTypeParam)
        {
            setParameterRealValue (*circuitTypeParam, (float) getIntAttributeLikeAtoi (element, attr, 0));
        }
        else if (parameter != hqParam) // HQ comes only from isHQ above
        {
            const auto fallback = parameter->getDefaultValue();
            const auto v = element.hasAttribute (attr)
                               ? normalisedFromDocument (brimlow::getDoubleAttributeSafely (element, attr), fallback)
                               : fallback;
            parameter->setValue (v);
            parameter->sendValueChangedMessageToListeners (v);
        }
    }
}

bool BrimlowProcessor::loadPresetFile (const juce::File& file)
{
    auto element = brimlow::parseWellFormedXmlFile (file);
    if (element == nullptr || ! element->getTagName().equalsIgnoreCase (names::tag))
        return false;

    const juce::ScopedValueSetter<bool> presetRead (readingPresetFile, true);
    readStateXml (*element);

    // A preset is called what its file is called: a renamed file shows its new name, whatever
    // name the document inside still carries.
    presetName = file.getFileNameWithoutExtension();
    return true;
}

} // namespace brimlow
