#pragma once

#include "news/NewsItem.h"

namespace brimlow
{
// The news cache "newsfeed.xml": root "NEWSFEED", one "NEWS_ITEM" per item with the attributes
// newsID, newsRead and isForThisPlugin.
namespace newscache
{
// The cache file in a settings folder; File() unless the folder is an absolute path.
juce::File fileIn (const juce::String& settingsPath);

// True when there is a cache to read: a file (not a folder) at that place.
bool exists (const juce::File& cacheFile);

// Writes one entry per item in order, newsRead = markRead or the item's own read flag.
// Replaces the file in one step (temporary file, then rename); never writes over a folder.
// Failures are silent (result false).
bool write (const juce::File& cacheFile, const juce::Array<NewsItem>& items, bool markRead);

// The entries of an existing cache file in document order: root and child tags in any letter
// case, newsID read like atoi, the flags as XML booleans. A file that does not parse, has
// another root, is not a regular file or exceeds maxReadFileBytes holds no entries.
juce::Array<NewsCacheEntry> read (const juce::File& cacheFile);
} // namespace newscache
} // namespace brimlow
