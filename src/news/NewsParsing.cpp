#include "news/NewsParsing.h"

#include "storage/StorageFiles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace brimlow
{
namespace
{
// The id as a whole number in int range; a missing id (or null) is 0.
std::optional<int> readId (const juce::var& id)
{
    if (id.isVoid() || id.isUndefined())
        return 0;

    if (id.isInt())
        return (int) id;

    if (id.isInt64())
    {
        const auto value = (juce::int64) id;

        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
            return (int) value;
    }

    if (id.isDouble())
    {
        const auto value = (double) id;

        if (std::isfinite (value) && value == std::floor (value)
            && value >= (double) std::numeric_limits<int>::min() && value <= (double) std::numeric_limits<int>::max())
            return (int) value;
    }

    return std::nullopt;
}

// A string property as text; anything else (missing, a number, an array) as empty text.
juce::String readText (const juce::var& value)
{
    return value.isString() ? value.toString() : juce::String();
}

juce::String cleanTitle (const juce::String& title)
{
    juce::String clean;

    for (auto c : title.substring (0, newslimits::maxTitleLength))
        clean += (c < 0x20 || c == 0x7f) ? juce::juce_wchar (' ') : c;

    return clean;
}
} // namespace

juce::String newsLinkSuffix (const juce::String& productTag)
{
    return "?utm_source=" + productTag + "&utm_medium=newsfeed&utm_campaign=plugin_newsfeed";
}

bool passesJsonPreChecks (const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*> (data);

    if (size > (std::size_t) std::numeric_limits<int>::max() || ! isStrictUtf8 (bytes, size))
        return false;

    int depth = 0, digitRun = 0, exponentDigits = -1; // -1: not in an exponent
    bool inString = false, escaped = false;

    for (std::size_t i = 0; i < size; ++i)
    {
        const auto c = bytes[i];

        if (c == 0)
            return false;

        // JSON allows no raw control character in a string, and only white space between tokens;
        // nor strings in single quotes, which JUCE's reader takes (and this walk would not).
        const auto byte = (unsigned char) c;
        if (byte < 0x20 && (inString || (c != '\t' && c != '\n' && c != '\r')))
            return false;

        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;

            continue;
        }

        // JUCE's reader takes whatever follows a minus sign as the number's first digit, a quote
        // too, and would then read on as numbers what this walk counts as text.
        if (c == '\'' || (c == '-' && (i + 1 == size || bytes[i + 1] < '0' || bytes[i + 1] > '9')))
            return false;

        const bool digit = c >= '0' && c <= '9';

        // An exponent's digits go into an int in JUCE's number reader: keep them few. Any 'e'
        // outside a string starts the count ("1.e9", "1e9"; in "true" and "false" no digit follows).
        if (c == 'e' || c == 'E')
            exponentDigits = 0;
        else if (exponentDigits >= 0 && digit)
            ++exponentDigits;
        else if (! ((c == '+' || c == '-') && exponentDigits == 0))
            exponentDigits = -1;

        if (exponentDigits > newslimits::maxExponentDigits)
            return false;

        digitRun = digit ? digitRun + 1 : 0;

        if (digitRun > newslimits::maxDigitRun)
            return false;

        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            if (++depth > newslimits::maxNesting)
                return false;
        }
        else if (c == ']' || c == '}')
            --depth;
    }

    return true;
}

juce::Array<NewsItem> parseNewsList (const juce::MemoryBlock& body, const juce::String& productTag)
{
    juce::Array<NewsItem> items;

    if (! passesJsonPreChecks (body.getData(), body.getSize()))
        return items;

    const auto parsed = juce::JSON::parse (juce::String::fromUTF8 (static_cast<const char*> (body.getData()), (int) body.getSize()));

    if (! parsed.isArray())
        return items;

    for (const auto& element : *parsed.getArray())
    {
        if (items.size() >= newslimits::maxItems)
            break;

        if (element.getDynamicObject() == nullptr)
            continue;

        const auto id = readId (element.getProperty ("id", {}));
        const auto tags = readText (element.getProperty ("tags", {}));

        if (! id.has_value() || (tags != productTag && tags != "news"))
            continue;

        const auto isDuplicate = std::any_of (items.begin(), items.end(), [&] (const NewsItem& kept) { return kept.id == *id; });

        if (isDuplicate)
            continue;

        NewsItem item;
        item.id = *id;
        item.title = cleanTitle (readText (element.getProperty ("title", {})));
        item.url = readText (element.getProperty ("url", {})) + newsLinkSuffix (productTag);
        item.tags = tags;
        item.read = false;
        item.isForThisPlugin = (tags == productTag);
        items.add (item);
    }

    return items;
}
} // namespace brimlow
