#pragma once

#include "news/NewsItem.h"

namespace brimlow
{
// Limits on what a news answer may hold.
namespace newslimits
{
constexpr int maxNesting = 16;      // brackets and braces inside each other
constexpr int maxDigitRun = 18;     // digits in a row; longer numbers overflow the JSON reader
constexpr int maxExponentDigits = 4; // digits of an exponent; ten overflow the JSON reader
constexpr int maxItems = 100;       // kept items
constexpr int maxTitleLength = 200; // characters
} // namespace newslimits

// The query appended to every news link.
juce::String newsLinkSuffix (const juce::String& productTag);

// True when the bytes are safe to hand to the JSON reader: valid UTF-8 without NUL bytes,
// nesting no deeper than maxNesting, no run of digits longer than maxDigitRun and no exponent longer
// than maxExponentDigits outside strings.
bool passesJsonPreChecks (const void* data, std::size_t size);

// The news items of a server answer, in order: elements tagged productTag or "news" (exactly),
// missing fields as 0 or empty text, an id only when it is a whole number in int range
// (otherwise the element is dropped), later duplicates of an id dropped, titles shortened to
// maxTitleLength characters and at most maxItems items. Anything that is not a JSON array of
// objects gives an empty list.
juce::Array<NewsItem> parseNewsList (const juce::MemoryBlock& body, const juce::String& productTag);
} // namespace brimlow
