#include "state/StateDocument.h"

#include "state/StateDocumentNames.h"
#include "storage/StorageFiles.h"

#include <cmath>

namespace brimlow
{
namespace
{
namespace names = stateDocument;

constexpr juce::uint32 stateMagic = 0x21324356; // "VC2!", as AudioProcessor::copyXmlToBinary writes it

juce::String attributeFor (int index)
{
    return attributeName (parameterTable()[(size_t) index]);
}

// A normalised value from a document: foreign numbers are kept inside 0 ... 1, and text that
// is not a finite number falls back to the given value.
float normalisedFromDocument (double value, float fallback)
{
    return std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, (float) value) : fallback;
}
} // namespace

bool isStateDocument (const juce::XmlElement& element)
{
    return element.getTagName().equalsIgnoreCase (names::tag);
}

std::unique_ptr<juce::XmlElement> createStateDocument()
{
    return std::make_unique<juce::XmlElement> (names::tag);
}

void writeStateDocument (juce::XmlElement& element, const StateValues& values)
{
    element.setAttribute (names::presetName, values.presetName);
    element.setAttribute (names::majorVersion, 1);
    element.setAttribute (names::minorVersion, 0);
    element.setAttribute (names::revisionVersion, 0);

    for (int i = 0; i < numParameters; ++i)
    {
        const auto value = values.parameters[(size_t) i];
        if (i == circuitTypeIndex)
            element.setAttribute (attributeFor (i), juce::roundToInt (value));
        else
            element.setAttribute (attributeFor (i), (double) value);
    }

    if (values.project)
    {
        element.setAttribute (names::width, values.project->width);
        element.setAttribute (names::height, values.project->height);
        element.setAttribute (names::hq, (double) values.project->hq);
        if (values.project->hqFactor != defaultHqFactor)
            element.setAttribute (names::hqFactor, values.project->hqFactor);
        element.setAttribute (names::presetModified, values.project->presetModified ? 1 : 0);
    }
}

std::optional<ReadState> readStateDocument (const juce::XmlElement& element,
                                            const std::array<float, numParameters>& defaults)
{
    if (! isStateDocument (element))
        return std::nullopt;

    ReadState read;
    read.presetName = element.getStringAttribute (names::presetName);

    // Stored for completeness; no format migration exists.
    juce::ignoreUnused (getIntAttributeLikeAtoi (element, names::majorVersion),
                        getIntAttributeLikeAtoi (element, names::minorVersion),
                        getIntAttributeLikeAtoi (element, names::revisionVersion));

    if (const auto width = getIntAttributeLikeAtoi (element, names::width); width >= 1)
        read.width = width;
    if (const auto height = getIntAttributeLikeAtoi (element, names::height); height >= 1)
        read.height = height;
    read.hq = normalisedFromDocument (getDoubleAttributeSafely (element, names::hq, 0.0), 0.0f);

    // A project saved without a factor (by an older version, or at 2x) plays at 2x.
    const int factor = getIntAttributeLikeAtoi (element, names::hqFactor, defaultHqFactor);
    read.hqFactor = oversamplingFactorIndex (factor) >= 0 ? factor : defaultHqFactor;
    read.presetModified = getIntAttributeLikeAtoi (element, names::presetModified) != 0;

    for (int i = 0; i < numParameters; ++i)
    {
        const auto attr = attributeFor (i);
        const auto fallback = defaults[(size_t) i];
        auto& value = read.parameters[(size_t) i];

        if (i == circuitTypeIndex)
            value = (float) getIntAttributeLikeAtoi (element, attr, 0);
        else if (i == hqIndex)
            value = fallback; // HQ comes only from the project's settings
        else
            value = element.hasAttribute (attr) ? normalisedFromDocument (getDoubleAttributeSafely (element, attr), fallback)
                                                : fallback;
    }
    return read;
}

std::unique_ptr<juce::XmlElement> parseStateBlock (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return nullptr;

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != stateMagic)
        return nullptr;

    // A stored length beyond the block means the block was cut short: ignore it as a whole
    // instead of parsing what is there.
    const auto storedLength = juce::ByteOrder::littleEndianInt (bytes + 4);
    if (storedLength == 0 || storedLength > (juce::uint32) (sizeInBytes - 8))
        return nullptr;

    // The text that AudioProcessor::getXmlFromBinary would parse, held to well-formed XML.
    return parseWellFormedXml (juce::String::fromUTF8 (bytes + 8, (int) storedLength));
}
} // namespace brimlow
