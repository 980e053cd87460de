#include "storage/StorageFiles.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace velmora
{
juce::File pathToFile (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

int parseIntLikeAtoi (const juce::String& text)
{
    errno = 0;
    const long value = std::strtol (text.toRawUTF8(), nullptr, 10);
    return (int) juce::jlimit ((long) INT_MIN, (long) INT_MAX, value);
}

int getIntAttributeLikeAtoi (const juce::XmlElement& element, const juce::String& name, int fallback)
{
    return element.hasAttribute (name) ? parseIntLikeAtoi (element.getStringAttribute (name)) : fallback;
}

std::unique_ptr<juce::XmlElement> parseWellFormedXml (const juce::String& text)
{
    if (! text.trimEnd().endsWithChar ('>'))
        return nullptr;

    juce::XmlDocument document (text);
    auto element = document.getDocumentElement();
    if (element == nullptr || document.getLastParseError().isNotEmpty())
        return nullptr;

    return element;
}

std::unique_ptr<juce::XmlElement> parseWellFormedXmlFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return nullptr;

    return parseWellFormedXml (file.loadFileAsString());
}

bool writeXmlFileSafely (const juce::XmlElement& element, const juce::File& file)
{
    if (file == juce::File() || ! file.getParentDirectory().isDirectory())
        return false;

    return element.writeTo (file);
}
} // namespace velmora
