#include "news/NewsLinks.h"

#include <cstring>

namespace velmora
{
namespace
{
bool isPlainUrlCharacter (unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;

    // Unreserved and reserved characters that carry no meaning for a shell.
    return c != 0 && std::strchr ("-._~:/?#[]@&+,;=%!*", c) != nullptr;
}
} // namespace

juce::String makeSafeNewsLink (const juce::String& url)
{
    const auto scheme = url.upToFirstOccurrenceOf ("://", false, false).toLowerCase();

    if (! url.contains ("://") || (scheme != "http" && scheme != "https"))
        return {};

    const auto host = url.fromFirstOccurrenceOf ("://", false, false).upToFirstOccurrenceOf ("/", false, false);

    if (host.isEmpty())
        return {};

    juce::String safe;
    const auto* raw = url.toRawUTF8();

    for (auto* p = raw; *p != 0; ++p)
    {
        const auto c = (unsigned char) *p;

        if (isPlainUrlCharacter (c))
            safe << (char) c;
        else
            safe << "%" << juce::String::toHexString ((int) c).toUpperCase().paddedLeft ('0', 2);
    }

    return safe;
}
} // namespace velmora
