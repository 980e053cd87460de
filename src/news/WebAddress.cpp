#include "news/WebAddress.h"

namespace brimlow
{
namespace
{
bool isHexDigit (char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Characters that pass unchanged: URI syntax's unreserved and reserved sets, minus the ones a
// shell still expands inside double quotes ("$") or that are worth keeping away from a command
// line anyway ("'", "(", ")").
bool passesUnchanged (char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;

    return juce::CharPointer_ASCII ("-._~:/?#[]@!&*+,;=").indexOf ((juce::juce_wchar) (unsigned char) c) >= 0;
}
} // namespace

juce::String makeSafeWebAddress (const juce::String& address)
{
    const auto trimmed = address.trim();
    if (! trimmed.contains ("://"))
        return {};

    const auto scheme = trimmed.upToFirstOccurrenceOf ("://", false, false);
    if (! (scheme.equalsIgnoreCase ("http") || scheme.equalsIgnoreCase ("https")))
        return {};

    const auto afterScheme = trimmed.fromFirstOccurrenceOf ("://", false, false);

    const auto host = afterScheme.upToFirstOccurrenceOf ("/", false, false)
                          .upToFirstOccurrenceOf ("?", false, false)
                          .upToFirstOccurrenceOf ("#", false, false);
    if (host.isEmpty())
        return {};

    const std::string bytes = trimmed.toStdString();  // UTF-8
    juce::String result;
    result.preallocateBytes (bytes.size() * 3);

    for (size_t i = 0; i < bytes.size(); ++i)
    {
        const auto c = bytes[i];

        if (passesUnchanged (c)
            || (c == '%' && i + 2 < bytes.size() && isHexDigit (bytes[i + 1]) && isHexDigit (bytes[i + 2])))
        {
            result << c;
            continue;
        }

        result << '%' << juce::String::toHexString ((int) (unsigned char) c).paddedLeft ('0', 2).toUpperCase();
    }

    return result;
}
} // namespace brimlow
