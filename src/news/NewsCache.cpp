/*
 * Stores which news items have been read as a small XML file and loads that list back. Only the id
 * and two flags are kept, not title or link, so entries have to be matched to downloaded items by
 * id.
 */
#include "news/NewsCache.h"

#include "storage/StorageFiles.h"

namespace brimlow::newscache
{
juce::File fileIn (const juce::String& settingsPath)
{
    if (! juce::File::isAbsolutePath (settingsPath))
        return {};

    // The name is appended as it is, so settingsPath must end with a separator: "/a/b/" gives
    // "/a/b/newsfeed.xml".
    return juce::File (settingsPath + "newsfeed.xml");
}

bool exists (const juce::File& cacheFile)
{
    return cacheFile != juce::File() && cacheFile.existsAsFile();
}

bool write (const juce::File& cacheFile, const juce::Array<NewsItem>& items, bool markRead)
{
    if (cacheFile == juce::File() || cacheFile.isDirectory())
        return false;

    juce::XmlElement root ("NEWSFEED");

    for (const auto& item : items)
    {
        auto* entry = root.createNewChildElement ("NEWS_ITEM");
        entry->setAttribute ("newsID", item.id);
        // markRead can only add the read state; with false, items already read stay read.
        entry->setAttribute ("newsRead", (markRead || item.read) ? 1 : 0);
        entry->setAttribute ("isForThisPlugin", item.isForThisPlugin ? 1 : 0);
    }

    // XmlElement::writeTo writes a temporary file next to the target and renames it over it.
    return root.writeTo (cacheFile);
}

juce::Array<NewsCacheEntry> read (const juce::File& cacheFile)
{
    juce::Array<NewsCacheEntry> entries;

    if (! exists (cacheFile))
        return entries;

    const auto root = parseWellFormedXmlFile (cacheFile);

    if (root == nullptr || ! root->getTagName().equalsIgnoreCase ("NEWSFEED"))
        return entries;

    for (auto* child : root->getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase ("NEWS_ITEM"))
            continue;

        // Entries are not checked for duplicates, and a missing flag attribute reads as false.
        NewsCacheEntry entry;
        entry.id = parseIntLikeAtoi (child->getStringAttribute ("newsID"));
        entry.read = child->getBoolAttribute ("newsRead");
        entry.isForThisPlugin = child->getBoolAttribute ("isForThisPlugin");
        entries.add (entry);
    }

    return entries;
}
} // namespace brimlow::newscache
